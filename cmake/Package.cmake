# The Debian package (`cpack -G DEB`, run by scripts/package). The Qt
# libraries and libxlsxwriter come into Depends through dpkg-shlibdeps; what it cannot see is
# named here: the platform plugin Qt loads at run time and the fonts the
# windows are designed in.

set(KOLBRANT_MAINTAINER "Kolbrant developers <kolbrant@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME kolbrant)
set(CPACK_PACKAGE_VENDOR "Kolbrant 开发组")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "\
A desktop calculator for the geometric section properties of reinforced-concrete
columns whose section is not a plain rectangle: area, centroid, second moments
of area and the equivalent rectangle. Chinese user interface.")
set(CPACK_PACKAGE_CONTACT "${KOLBRANT_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOLBRANT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a CJK face every caption shows as empty boxes; the FangSong credit
# line and the script face of the quit notice fall back to other faces.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-arphic-uming | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-ukai, fonts-urw-base35")

include(CPack)
