# The Debian package: `cpack -G DEB` in the build folder. Its dependencies are
# computed from the libraries the programs link; the capture makes videos
# through the ffmpeg program, which is recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vurntalvek)
set(CPACK_PACKAGE_CONTACT "vurntalvek developers <vurntalvek@localhost>"
  CACHE STRING "Maintainer named in the Debian package")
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
include(CPack)
