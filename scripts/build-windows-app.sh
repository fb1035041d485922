#!/usr/bin/env bash
# Cross-builds the window program folianth.exe and its widget tests for
# 64-bit Windows, to be run under wine here. Not part of CI: Qt for Windows
# takes a quarter of an hour to build.
#
#   scripts/build-windows-app.sh [BUILD_DIR]      (default: build-windows-app)
#
# The core's libraries come from scripts/build-windows.sh and its cache (it
# builds folianth-gen.exe into WINDOWS_DIR, default build-windows, too). Qt
# (qt6-base: Core, Gui, Widgets, Test and the windows and offscreen platform
# plugins) is built from Debian's source package of the very version the
# Linux build uses, against this machine's Qt tools (moc, rcc, uic), once,
# into a cache beside the other libraries, keyed by that version:
#   ${FOLIANTH_WINDOWS_CACHE:-~/.cache/folianth-windows}/qt6-base-<version>/prefix
# Qt is built as DLLs: BUILD_DIR holds folianth.exe and window_tests.exe
# with the DLLs they need (Qt's, the compiler's runtime) and BUILD_DIR/platforms
# and BUILD_DIR/styles Qt's plugins, so that they run from there as they
# would from a zip.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-build-windows-app}
# Qt's build is long and wide: it is kept to 8 jobs so that the machine stays
# usable for others.
jobs=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
mingw=x86_64-w64-mingw32

say() { echo "build-windows-app: $*" >&2; }

# ---- the core's libraries and the tools ------------------------------------

# build-windows.sh installs the tools and builds (or finds in its cache) the
# core's libraries, and cross-builds folianth-gen.exe into WINDOWS_DIR.
core_dir=${WINDOWS_DIR:-build-windows}
JOBS=$jobs "$repo/scripts/build-windows.sh" "$core_dir"
core_prefix=$(sed -n 's/^FOLIANTH_WINDOWS_PREFIX:[A-Z]*=//p' "$core_dir/CMakeCache.txt")

# The host's Qt tools must be of the version built for Windows.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
tools_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null || true)
if [ "$tools_version" != "$qt_version" ]; then
  say "qt6-base-dev-tools ($tools_version) and qt6-base-dev ($qt_version) differ: install the same version of both"
  exit 1
fi

cache_root=${FOLIANTH_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/folianth-windows}
cache=$cache_root/qt6-base-${qt_version//[^A-Za-z0-9._-]/_}
qt_prefix=$cache/prefix

# source_lines, apt_private, fetch_source
. "$repo/scripts/windows-sources.sh"

# ---- Qt for Windows --------------------------------------------------------

write_qt_toolchain() {
  cat > "$1" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $mingw-gcc-posix)
set(CMAKE_CXX_COMPILER $mingw-g++-posix)
set(CMAKE_RC_COMPILER $mingw-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$mingw)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "")
set(ENV{PKG_CONFIG_PATH} "")
EOF
}

# Only what the window and its tests use. Qt's own copies of zlib, PCRE2,
# HarfBuzz and libpng are built in rather than looked for among mingw's; the
# fonts come from the system (DirectWrite, GDI), not FreeType; without
# OpenGL the widgets draw in software, as they do on most desktops anyway.
# Debian's source leaves out the tablet header (wintab.h) of the windows
# platform plugin, so tablet events are left out; the DirectWrite 3 font
# database (an option of the plugin, GDI's is its default) is built only
# with the Direct2D plugin, so it goes too.
build_qt() {
  local src=$1 work=$cache/work/qt
  # A build cut short is taken up again where it stopped.
  mkdir -p "$work"
  write_qt_toolchain "$cache/work/mingw-for-qt.cmake"
  cmake -S "$src" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cache/work/mingw-for-qt.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt_prefix" -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_pkg_config=OFF \
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON \
    -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF -DFEATURE_jpeg=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_androiddeployqt=OFF >"$cache/work/qt-configure.log" 2>&1 ||
    { tail -n 40 "$cache/work/qt-configure.log" >&2; return 1; }
  cmake --build "$work" -j "$jobs"
  cmake --install "$work" >/dev/null
  mkdir -p "$qt_prefix/share/licenses"
  cp "$src/LICENSES/LGPL-3.0-only.txt" "$qt_prefix/share/licenses/qt.txt"
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$qt_prefix/share/licenses/mingw-w64-runtime.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$qt_prefix/share/licenses/gcc-runtime.txt"
}

if [ ! -f "$qt_prefix/.complete" ]; then
  started=$(date +%s)
  say "building qt6-base $qt_version for Windows into $cache ($jobs jobs)"
  apt_private
  build_qt "$(fetch_source qt6-base "$qt_version")"
  # The source and build trees take well over a gigabyte: only the
  # installed Qt is kept.
  rm -rf "$cache/work" "$cache/src"
  touch "$qt_prefix/.complete"
  say "Qt built in $(( $(date +%s) - started )) s"
fi

# ---- the window ------------------------------------------------------------

# The window and its tests link the compiler's runtime as DLLs, the same
# ones Qt's DLLs use, rather than a second copy of it inside the exe.
started=$(date +%s)
cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/windows-toolchain.cmake" \
  -DFOLIANTH_WINDOWS_PREFIX="$core_prefix" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
  -DFOLIANTH_WINDOWS_QT_PREFIX="$qt_prefix" \
  -DFOLIANTH_BUILD_APP=ON -DFOLIANTH_BUILD_TESTS=ON -DCMAKE_PREFIX_PATH="$qt_prefix;$core_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_EXE_LINKER_FLAGS=""
cmake --build "$build_dir" -j "$jobs" --target folianth window_tests

# What the programs need beside them: the DLLs they name that are neither
# the system's nor found among Qt's and mingw's are an error.
bin=$build_dir
runtime_dirs=("$qt_prefix/bin" "/usr/lib/gcc/$mingw/$($mingw-gcc-posix -dumpversion)" "/usr/$mingw/lib")
needed_dlls() {
  local file=$1
  x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\tDLL Name: //p'
}
copy_dlls() {
  local file=$1 dll dir
  for dll in $(needed_dlls "$file"); do
    [ -f "$bin/$dll" ] && continue
    for dir in "${runtime_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$bin/"
        copy_dlls "$bin/$dll"
        break
      fi
    done
  done
}
mkdir -p "$bin/platforms" "$bin/styles"
# Qt builds its offscreen platform only with FreeType: the widget tests run
# on the windows platform (under wine, on an X display).
cp "$qt_prefix"/plugins/platforms/*.dll "$bin/platforms/"
cp "$qt_prefix"/plugins/styles/*.dll "$bin/styles/" 2>/dev/null || true
for file in "$bin"/*.exe "$bin"/platforms/*.dll "$bin"/styles/*.dll; do
  copy_dlls "$file"
done
say "cross-built in $(( $(date +%s) - started )) s: $bin/folianth.exe"
