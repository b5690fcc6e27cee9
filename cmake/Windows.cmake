# The Windows build, included by the top-level CMakeLists.txt when
# cross-building with cmake/mingw-w64.cmake: the demo on the Win32 side of
# src/platform, one program with its libraries and the compiler's runtime
# linked in, and the soundtrack that a build for this machine rendered
# (VURNTALVEK_MUSIC_SOURCE): the synthesizer stays on the machine that builds.
set(VURNTALVEK_MUSIC_SOURCE "" CACHE FILEPATH "The rendered soundtrack to ship")
if(NOT EXISTS "${VURNTALVEK_MUSIC_SOURCE}")
  message(FATAL_ERROR "VURNTALVEK_MUSIC_SOURCE must name the rendered mavko_boost.mp3")
endif()
set(VURNTALVEK_MUSIC "${CMAKE_BINARY_DIR}/mavko_boost.mp3")
configure_file("${VURNTALVEK_MUSIC_SOURCE}" "${VURNTALVEK_MUSIC}" COPYONLY)

find_package(PkgConfig REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
find_package(SDL2 REQUIRED)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
find_package(glfw3 3.3 REQUIRED)
find_package(OpenGL REQUIRED)
set(GLEW_USE_STATIC_LIBS ON)
find_package(GLEW REQUIRED)
add_library(vurntalvek_gl INTERFACE)
target_link_libraries(vurntalvek_gl INTERFACE GLEW::GLEW OpenGL::GL)

add_subdirectory(src/platform)
add_subdirectory(src/render)
add_subdirectory(src/scenes)
add_subdirectory(src/app)
add_subdirectory(src/app/native)

# A window, not a console, and nothing beyond Windows' own DLLs.
set_target_properties(vurntalvek PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(vurntalvek PRIVATE -static -s)

# The programs of the WASAPI output's tests and of the sync bench.
add_subdirectory(tests/wasapi)
