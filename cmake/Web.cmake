# The browser's build, included by the top-level CMakeLists.txt when the
# compiler is emscripten: the driver, the renderer and the scenes as they
# are, on the web platform layer (src/platform/web), their shaders in the
# OpenGL ES form WebGL 2 takes, and the page's entry point (src/app/web).
set(VURNTALVEK_GLSL_ES ON)

# Emscripten's own OpenGL: WebGL 2 and nothing older.
add_library(vurntalvek_gl INTERFACE)
target_link_options(vurntalvek_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The time bar's font from Debian's libstb-dev, copied where emscripten sees
# it without the host's other headers, which are not emscripten's.
find_file(STB_EASY_FONT stb/stb_easy_font.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
configure_file("${STB_EASY_FONT}" "${CMAKE_BINARY_DIR}/stb/stb/stb_easy_font.h" COPYONLY)
set(STB_INCLUDE_DIR "${CMAKE_BINARY_DIR}/stb")

add_subdirectory(src/platform/web)
add_subdirectory(src/render)
add_subdirectory(src/scenes)
add_subdirectory(src/app)
add_subdirectory(src/app/web)
