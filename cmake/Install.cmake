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
foreach(module IN ITEMS kolbrant-print kolbrant-dxf)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION ${KOLBRANT_MODULE_DIR})
  endif()
endforeach()

# The desktop's names for the program. The id names the menu entry and the
# AppStream metadata, and stays once software centres have indexed it;
# example.org in the web address and the maintainer's address stands for the
# project's own domain until it has one.
set(KOLBRANT_APP_ID org.kolbrant.Kolbrant CACHE STRING "AppStream id and menu entry name (reverse DNS)")
set(KOLBRANT_HOMEPAGE https://kolbrant.example.org CACHE STRING "The project's web address")
set(KOLBRANT_SCREENSHOTS ${KOLBRANT_HOMEPAGE}/docs CACHE STRING
    "Web address of the pictures in docs/, for the AppStream metadata")
# The licence, as SPDX names it for the AppStream metadata; COPYING holds its
# text, resources/copyright.in says the same in Debian's words. The GPL
# because dxflib, which writes the drawings, is under it.
set(KOLBRANT_LICENSE GPL-2.0-or-later)
set(KOLBRANT_COPYRIGHT "2026 Kolbrant developers")
set(KOLBRANT_MAINTAINER "Kolbrant developers <kolbrant@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# The release history, newest first, in the Debian changelog format: its
# first entry dates the release in the AppStream metadata, and the package
# carries it as its changelog.
set(changelog ${PROJECT_SOURCE_DIR}/resources/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} release_lines REGEX "^kolbrant \\(|^ -- ")
list(GET release_lines 0 release_version)
list(GET release_lines 1 release_trailer)
string(REGEX REPLACE "^kolbrant \\(([^)]*)\\).*" "\\1" release_version "${release_version}")
if(NOT release_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "resources/changelog begins with ${release_version}, the project is ${PROJECT_VERSION}")
endif()
string(REGEX MATCH ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " _ "${release_trailer}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(month LESS 0)
  message(FATAL_ERROR "resources/changelog: no date in '${release_trailer}'")
endif()
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
set(day ${CMAKE_MATCH_1})
if(day_digits EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(KOLBRANT_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})
# The same day in seconds since 1970 (days from the civil date, proleptic
# Gregorian), for tools that date their output by SOURCE_DATE_EPOCH.
set(y ${CMAKE_MATCH_3})
math(EXPR m "${month}")
math(EXPR d "${day}")
if(m LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
  math(EXPR m "${m} + 9")
else()
  math(EXPR m "${m} - 3")
endif()
math(EXPR KOLBRANT_RELEASE_EPOCH
     "((${y} / 400) * 146097 + (${y} % 400) * 365 + (${y} % 400) / 4 - (${y} % 400) / 100 + (153 * ${m} + 2) / 5 + ${d} - 1 - 719468) * 86400")

if(TARGET kolbrant AND UNIX AND NOT APPLE)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/kolbrant.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    RENAME ${KOLBRANT_APP_ID}.desktop)
  configure_file(${PROJECT_SOURCE_DIR}/resources/kolbrant.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/${KOLBRANT_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${KOLBRANT_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  foreach(size IN LISTS KOLBRANT_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kolbrant-${size}.png
      DESTINATION ${hicolor}/${size}x${size}/apps
      RENAME kolbrant.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kolbrant.svg
    DESTINATION ${hicolor}/scalable/apps)
endif()

# The manual pages, made from each program's --help and --version at build
# time so that they never say other than the programs do; resources/*.h2m
# add what no help text holds (SEE ALSO).
if(UNIX AND NOT APPLE)
  option(KOLBRANT_MANUALS "Make and install the manual pages (needs help2man)" ON)
endif()
if(KOLBRANT_MANUALS)
  find_program(HELP2MAN help2man)
  find_program(GZIP gzip)
  if(NOT HELP2MAN OR NOT GZIP)
    message(FATAL_ERROR "the manual pages need help2man and gzip: install them, "
                        "or configure with -DKOLBRANT_MANUALS=OFF")
  endif()
  set(summary_kolbrant "section properties of special-shaped columns, in windows")
  set(summary_kolbrant-calc "section properties of special-shaped columns on the command line")
  set(manuals)
  set(run_env SOURCE_DATE_EPOCH=${KOLBRANT_RELEASE_EPOCH})
  if(KOLBRANT_SANITIZE)
    # The toolkit's own leaks at exit are no finding of ours (the tests
    # suppress them one by one); here they would only stop the build.
    list(APPEND run_env ASAN_OPTIONS=detect_leaks=0)
  endif()
  foreach(program IN ITEMS kolbrant kolbrant-calc)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
    # The month in the page is the release's, not the build's: the same
    # sources give the same package.
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env ${run_env}
              ${HELP2MAN} --no-info --locale=C.UTF-8 --section=1 --name=${summary_${program}}
              --include=${PROJECT_SOURCE_DIR}/resources/${program}.h2m
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP} -9nf ${page}
      DEPENDS ${program} ${PROJECT_SOURCE_DIR}/resources/${program}.h2m
      COMMENT "Manual page ${program}(1)"
      VERBATIM)
    list(APPEND manuals ${page}.gz)
  endforeach()
  add_custom_target(manuals ALL DEPENDS ${manuals})
  install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# What Debian asks of every package's documentation folder: the copyright
# and the changelog, compressed.
if(UNIX AND NOT APPLE AND (TARGET kolbrant OR TARGET kolbrant-calc))
  set(docdir ${CMAKE_INSTALL_DATADIR}/doc/kolbrant)
  configure_file(${PROJECT_SOURCE_DIR}/resources/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
  find_program(GZIP gzip REQUIRED)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND ${GZIP} -9nc ${changelog} > ${PROJECT_BINARY_DIR}/changelog.gz
    DEPENDS ${changelog})
  add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${docdir})
endif()
