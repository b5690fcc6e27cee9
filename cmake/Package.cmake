# The Debian package: `cpack -G DEB` in the build folder. Its dependencies are
# computed from the libraries the programs link; the capture makes videos
# through the ffmpeg program, which is recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vurntalvek)
# example.org stands in for a real address: whoever publishes the package
# names themselves here.
set(VURNTALVEK_MAINTAINER "vurntalvek developers <vurntalvek@example.org>"
  CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT "${VURNTALVEK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "real-time demo: two ray-marched scenes in step with their music")
set(CPACK_PACKAGE_DESCRIPTION
  "vurntalvek plays one piece of music fullscreen and draws, in step with it, a
glass-prism tunnel and a jewel lattice, each a single fragment shader. It needs
OpenGL 3.3. vurntalvek-capture renders the same presentation offscreen to PNG
files or, with ffmpeg, to a video. The music is in /usr/share/vurntalvek.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg)
# A package's programs come without their symbols, as Debian's own do.
set(CPACK_STRIP_FILES ON)

# What Debian asks of every package beside its programs: the copyright and
# the changelog in share/doc/vurntalvek, the changelog compressed as dpkg
# expects (gzip -9, without the name and time that would make every build
# differ). cmake --install puts them there too.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/deb/changelog" changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^vurntalvek \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/deb/changelog begins with \"${changelog_top}\": "
    "give version ${PROJECT_VERSION} an entry on top")
endif()
set(changelog_gz "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT "${changelog_gz}"
  COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh
    "${CMAKE_CURRENT_LIST_DIR}/deb/changelog" "${changelog_gz}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/deb/changelog" VERBATIM)
add_custom_target(vurntalvek_changelog ALL DEPENDS "${changelog_gz}")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/deb/copyright" "${changelog_gz}"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")
include(CPack)
