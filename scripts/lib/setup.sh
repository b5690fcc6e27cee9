# Shared by scripts/demo and scripts/test: install what is missing, build,
# and find or start an X display.

# Debian packages needed to build and play the demo (a build without tests).
demo_packages=(cmake g++ make pkg-config
  libglfw3-dev libglew-dev libmpg123-dev libsdl2-dev libpulse-dev libasound2-dev libmp3lame-dev libpng-dev libcli11-dev
  libstb-dev
  libgl1-mesa-dri xvfb x11-utils)
# Further packages for the tests and benchmarks: their libraries, what they
# drive the program with, dpkg-shlibdeps for the Debian package's dependencies,
# groff to read the manual pages and lintian to check the package.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev
  xdotool python3 python3-xlib ffmpeg sox libsox-fmt-mp3 dpkg-dev imagemagick
  parallel python3-yaml groff-base lintian)
# What capture-farm runs besides the capture program: GNU parallel to run the
# shards, ffmpeg for the video, and Xvfb (with xprop to look for a display)
# on machines without one.
farm_packages=(parallel ffmpeg xvfb x11-utils)
# Further packages for the fuzzer: clang with libFuzzer, and sox for its seeds.
fuzz_packages=(clang libclang-rt-dev sox libsox-fmt-mp3)
# What makes the web page: emscripten, with the node modules its JavaScript
# optimiser reads (node-acorn), and Python to serve it.
web_packages=(emscripten node-acorn python3)
# What drives the page in the tests and the benchmark: Debian's chromium,
# and npm (see install_npm) for playwright-core as tests/web/package-lock.json
# pins it.
browser_packages=(chromium)
# What the sync benchmark and its test play and listen through: a PulseAudio
# server of their own with a null sink and parec on its monitor, ffmpeg (with
# LAME) for the click track, and the X tools that follow the title.
sync_packages=(pulseaudio pulseaudio-utils ffmpeg xdotool python3-xlib)
# What makes the Windows zip (scripts/windows) and runs it in its tests: the
# POSIX-threads cross compilers, dpkg-dev for apt-get source, the build tools
# of the libraries' sources, and wine.
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev dpkg-dev make wine wine64)

. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

say() { printf '%s: %s\n' "$(basename "$0")" "$*" >&2; }

# Installs the packages of the given names that are not installed yet, as
# root or through sudo; with neither, says so and what to do, and stops.
install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  need_root "install ${missing[*]}" "apt-get install ${missing[*]}"
  say "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Stops, saying that it cannot do $1 and that root has to run $2, unless this
# runs as root or may use sudo.
need_root() {
  [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null && return 0
  say "cannot $1 without root or sudo: run it as root, or have root run \"$2\" first"
  exit 1
}

# Runs the command as root, directly or through sudo (see need_root).
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# npm comes with Node.js from other sources than Debian's, whose nodejs it
# then replaces; Debian's npm only where there is none.
install_npm() {
  command -v npm >/dev/null || install_missing npm
}

# Configures and builds into the given directory with the given extra options;
# after a --, only the targets named there. Usage: build_into DIR [OPTION...] [-- TARGET...]
build_into() {
  local dir=$1
  shift
  local options=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}" >/dev/null
}

# Uses $DISPLAY when an X server answers there; otherwise starts Xvfb on a
# free display, stopped again when the script exits.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xprop -root >/dev/null 2>&1; then
    return 0
  fi
  if ! start_xvfb; then
    say "no display found, and Xvfb does not start"
    exit 1
  fi
  trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
  say "no display found: started Xvfb on $DISPLAY"
}
