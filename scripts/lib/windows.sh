# Shared by scripts/windows and scripts/test: the program's libraries
# cross-built for Windows from Debian's sources, each into a folder of the
# cache named by its source package and version, so that they are built once.

windows_cache=${XDG_CACHE_HOME:-$HOME/.cache}/vurntalvek/windows
windows_toolchain="$repo/cmake/mingw-w64.cmake"
windows_jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# apt-get source needs deb-src lines: one for each Debian archive that the
# machine installs from, unless there are some already.
add_source_archives() {
  apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx 'Sources' && return 0
  local list=/etc/apt/sources.list.d/vurntalvek-deb-src.sources
  say "adding the sources of the Debian archives in $list"
  local lines
  lines=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    sort -u | awk '$1 ~ /debian/ {
      printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", $1, $2, $3
      printf "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n" }')
  [ -n "$lines" ] || { say "no Debian archive in apt's sources to fetch the libraries' sources from"; exit 1; }
  need_root "add deb-src lines to apt's sources" "scripts/windows"
  printf '%s' "$lines" | as_root tee "$list" >/dev/null
  as_root apt-get update -qq
}

# The version of the source package that an installed package was built from:
# the libraries built for Windows are those that the Linux build links.
source_version() {
  dpkg-query -W -f='${source:Version}' "$1"
}

# Fetches the source package $1 at version $2 into the current folder and
# prints the folder it unpacked into. apt checks every file it fetches against
# the archive's signed index; the upstream signatures (.asc) that some
# archives lack are all it may leave out.
fetch_source() {
  if ! apt-get source -qq --download-only --only-source "$1=$2" >/dev/null 2>&1; then
    local file
    for file in $(awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $3 }' ./*.dsc 2>/dev/null); do
      [[ $file == *.asc ]] || [ -f "$file" ] ||
        { say "apt-get source $1=$2 failed: check the deb-src lines of apt's sources"; exit 1; }
    done
  fi
  [ -f "$(echo ./*.dsc)" ] && dpkg-source --no-check -x ./*.dsc >/dev/null ||
    { say "cannot unpack the sources of $1=$2"; exit 1; }
  find . -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1
}

cross_cmake() {
  local source=$1 prefix=$2
  shift 2
  cmake -S "$source" -B "$source/build-windows" -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$source/build-windows" -j "$windows_jobs" >/dev/null
  cmake --install "$source/build-windows" >/dev/null
}

build_glfw3() {
  cross_cmake "$1" "$2" -DBUILD_SHARED_LIBS=OFF -DGLFW_BUILD_EXAMPLES=OFF \
    -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
}

build_glew() {
  cross_cmake "$1/build/cmake" "$2" -DBUILD_UTILS=OFF
}

build_libsdl2() {
  cross_cmake "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

# The decoder and syn123, its resampler; the player that comes with them
# plays nowhere, and the host's pkg-config files (PulseAudio's) stay unseen.
build_mpg123() {
  (cd "$1" && PKG_CONFIG_LIBDIR= ./configure -q --host=x86_64-w64-mingw32 \
    CC=x86_64-w64-mingw32-gcc-posix --prefix="$2" --enable-static --disable-shared \
    --disable-modules --with-audio=dummy --with-default-audio=dummy >/dev/null &&
    make -s -j "$windows_jobs" >/dev/null && make -s install >/dev/null)
}

build_cli11() {
  cross_cmake "$1" "$2" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
}

# One header, the time bar's font.
build_libstb() {
  install -D -m 644 "$1/stb_easy_font.h" "$DESTDIR$2/include/stb/stb_easy_font.h"
}

# The cache folders of every library, built first where missing; sets
# windows_libs to them, separated by ';' as CMake lists are.
build_windows_libraries() {
  local -A installed_as=([glfw3]=libglfw3-dev [glew]=libglew-dev [mpg123]=libmpg123-dev
    [libsdl2]=libsdl2-dev [cli11]=libcli11-dev [libstb]=libstb-dev)
  local prefixes=() name
  for name in glfw3 glew mpg123 libsdl2 cli11 libstb; do
    local version prefix
    version=$(source_version "${installed_as[$name]}")
    prefix="$windows_cache/$name-$version"
    if ! [ -d "$prefix" ]; then
      say "cross-building $name $version for Windows into $prefix"
      add_source_archives
      local work
      work=$(mktemp -d)
      local source
      source=$(cd "$work" && fetch_source "$name" "$version")
      # Installed into a staging folder first (DESTDIR), so that a broken-off
      # build leaves no folder behind that looks done.
      if ! DESTDIR="$work/staging" "build_$name" "$work/$source" "$prefix"; then
        say "cross-building $name failed: its build is in $work"
        exit 1
      fi
      mkdir -p "$windows_cache"
      mv "$work/staging$prefix" "$prefix"
      rm -rf "$work"
    fi
    prefixes+=("$prefix")
  done
  windows_libs=$(IFS=';'; printf '%s' "${prefixes[*]}")
}

# The DLLs that every Windows 10 and 11 has: the program may import these.
windows_system_dlls=(advapi32.dll cfgmgr32.dll comdlg32.dll gdi32.dll hid.dll imm32.dll kernel32.dll
  msvcrt.dll ole32.dll oleaut32.dll opengl32.dll setupapi.dll shell32.dll shlwapi.dll user32.dll
  version.dll winmm.dll ws2_32.dll)

# The DLLs that the PE file $1 imports, in lower case.
windows_imports() {
  x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print tolower($3) }'
}

# Packs build folder $1's program, soundtrack and README.txt, with every DLL
# they import beyond Windows' own, into $1/vurntalvek-windows.zip; stops when
# a DLL is neither Windows' nor found among the cross-built ones.
pack_windows_zip() {
  local out=$1 stage="$1/zip"
  rm -rf "$stage" "$out/vurntalvek-windows.zip"
  mkdir -p "$stage"
  cp "$out/vurntalvek.exe" "$out/mavko_boost.mp3" "$stage/"
  cp "$repo/cmake/windows-README.txt" "$stage/README.txt"
  local searched=() prefix
  IFS=';' read -r -a searched <<<"$windows_libs"
  searched=("${searched[@]/%//bin}" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
  local unchecked=("$stage/vurntalvek.exe")
  while [ ${#unchecked[@]} -gt 0 ]; do
    local file=${unchecked[0]} dll
    unchecked=("${unchecked[@]:1}")
    for dll in $(windows_imports "$file"); do
      [[ " ${windows_system_dlls[*]} " == *" $dll "* ]] && continue
      [ -n "$(find "$stage" -maxdepth 1 -iname "$dll")" ] && continue
      local found
      found=$(find "${searched[@]}" -maxdepth 1 -iname "$dll" 2>/dev/null | head -n 1)
      [ -n "$found" ] || { say "$(basename "$file") needs $dll, which is neither Windows' nor built here"; exit 1; }
      cp "$found" "$stage/"
      unchecked+=("$stage/$(basename "$found")")
    done
  done
  (cd "$stage" && cmake -E tar cf "$out/vurntalvek-windows.zip" --format=zip -- *)
}
