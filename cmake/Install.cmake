# Where `cmake --install` puts the programs and what a Linux desktop needs to
# list the window program in its menu. Included after the source tree, so it
# sees every program target that this configuration builds.

foreach(program IN ITEMS kolbrant kolbrant-calc)
  if(TARGET ${program})
    install(TARGETS ${program}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
      BUNDLE DESTINATION .)
  endif()
endforeach()

if(TARGET kolbrant AND UNIX AND NOT APPLE)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/kolbrant.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  foreach(size IN LISTS KOLBRANT_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kolbrant-${size}.png
      DESTINATION ${hicolor}/${size}x${size}/apps
      RENAME kolbrant.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kolbrant.svg
    DESTINATION ${hicolor}/scalable/apps)
endif()
