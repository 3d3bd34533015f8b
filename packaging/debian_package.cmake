# The Debian package of `make deb`: what `cmake --install` puts under /usr, with the
# dependencies dpkg-shlibdeps reads from the built programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bench monitor and control console for GPS receiver engines")
set(CPACK_PACKAGE_DESCRIPTION "VESTOR shows the output of a GPS receiver engine on a \
serial port decoded on an 80 x 43 colour text screen, sends it commands from function-key \
menus, records and plays back its byte stream and extracts positions, velocities and more \
to text files. It understands TALVEX binary and NMEA-0183 and KORVANE binary and NMEA-0183. \
vestor-sim plays a receiver on a pseudo-terminal or serial line when none is at hand.")
set(VESTOR_PACKAGE_MAINTAINER "VESTOR maintainers <vestor@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${VESTOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS man-db)
include(CPack)
