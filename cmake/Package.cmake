# The Debian package (`cpack -G DEB`, run by scripts/package). The Qt
# libraries come into Depends through dpkg-shlibdeps; what it cannot see is
# named here: the platform plugin Qt loads at run time, libxlsxwriter, which
# the window program loads at its first Excel export, and the fonts the
# windows are designed in.

set(CPACK_PACKAGE_NAME kolbrant)
set(CPACK_PACKAGE_VENDOR "Kolbrant 开发组")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "\
A desktop calculator for the geometric section properties of reinforced-
concrete columns whose section is not a plain rectangle: area, centroid,
second moments of area and the equivalent rectangle. Chinese user interface.")
set(CPACK_PACKAGE_CONTACT "${KOLBRANT_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOLBRANT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a CJK face every caption shows as empty boxes, and without the
# toolkit's translations the dialogs speak English. The FangSong credit line,
# the script face of the quit notice and the title's Latin face fall back to
# other faces.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-arphic-uming | fonts-noto-cjk")
if(KOLBRANT_XLSXWRITER_SONAME)
  # libxlsxwriter.so.4 is in the package libxlsxwriter4.
  string(REGEX REPLACE "^(lib.*)\\.so\\.([0-9]+)$" "\\1\\2" xlsxwriter_package
         ${KOLBRANT_XLSXWRITER_SONAME})
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${xlsxwriter_package}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-ukai, fonts-urw-base35, fonts-dejavu-core")

include(CPack)
