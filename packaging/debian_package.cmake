# The Debian package of `make deb`: what `cmake --install` puts under /usr (the programs, the
# gzipped manual pages, the README, the copyright file and the gzipped changelog), with the
# dependencies dpkg-shlibdeps reads from the built programs. lintian finds no error in it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bench monitor and control console for GPS receiver engines")
# Lines of the extended description stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "VESTOR shows the output of a GPS receiver engine on a serial port\n\
decoded on an 80 x 43 colour text screen, sends it commands from function-key\n\
menus, records and plays back its byte stream and extracts positions,\n\
velocities and more to text files. It understands TALVEX binary and NMEA-0183\n\
and KORVANE binary and NMEA-0183. vestor-sim plays a receiver on a\n\
pseudo-terminal or serial line when none is at hand.")
set(VESTOR_PACKAGE_MAINTAINER "VESTOR maintainers <vestor@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# The copyright file and the changelog, which Debian keeps gzipped, in the documentation folder.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PACKAGE_CONTACT "${VESTOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS man-db)
include(CPack)
