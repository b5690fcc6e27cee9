# Shared by scripts/web, scripts/test and bench/web: builds the web page into
# build-web/site/ (index.html, vurntalvek.js, vurntalvek.wasm, the soundtrack,
# the manifest with its icons and the service worker). Needs setup.sh and its
# packages, demo_packages and web_packages.

# Builds the site; says where it is in $site.
build_site() {
  # The soundtrack comes from the native build, which makes it, for the web
  # build to copy; one configured already (with the tests or without)
  # serves as it is.
  if ! [ -f "$repo/build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  fi
  cmake --build "$repo/build" -j "$(nproc)" --target vurntalvek_music >/dev/null
  # Emscripten's JavaScript optimiser finds its modules where Debian keeps them.
  export NODE_PATH=/usr/share/nodejs
  cmake -S "$repo" -B "$repo/build-web" -DCMAKE_BUILD_TYPE=MinSizeRel \
    "-DCMAKE_TOOLCHAIN_FILE=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake" \
    >/dev/null
  cmake --build "$repo/build-web" -j "$(nproc)" >/dev/null
  site=$repo/build-web/site
}
