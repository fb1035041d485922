#!/usr/bin/env bash
# Cross-builds the core, folianth-gen.exe and the core's tests for 64-bit
# Windows, to be run under wine here.
#
#   scripts/build-windows.sh [BUILD_DIR]      (default: build-windows)
#
# With FOLIANTH_LINUX_PROGRAM naming a Linux folianth-gen, the tests include
# the comparison of the two builds' pages (scripts/compare-windows.sh, on a
# list of COMPARE_ENTRIES entries, 20000 unless given).
#
# The Windows libraries (libxml2, ICU, Nettle, GoogleTest) are built from Debian's
# source packages of the very versions the Linux build uses, once, into a
# cache outside the repository keyed by those versions:
#   ${FOLIANTH_WINDOWS_CACHE:-~/.cache/folianth-windows}/<versions>/prefix
# The source packages are fetched with a private apt configuration of this
# script's own (deb-src lines for the archives the system already uses, its
# own lists and cache); the system's sources are left as they are.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-build-windows}
jobs=${JOBS:-$(nproc)}
mingw=x86_64-w64-mingw32

say() { echo "build-windows: $*" >&2; }

# ---- the tools -------------------------------------------------------------

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  say "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

"$repo/scripts/install-deps.sh"
install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
  wine64 dpkg-dev make zip locales libc-l10n

# ---- the versions ----------------------------------------------------------

source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
declare -A version=(
  [libxml2]=$(source_version libxml2-dev)
  [icu]=$(source_version libicu-dev)
  [googletest]=$(source_version libgtest-dev)
  [nettle]=$(source_version nettle-dev)
)
key="libxml2-${version[libxml2]}_icu-${version[icu]}_googletest-${version[googletest]}_nettle-${version[nettle]}"
key=${key//[^A-Za-z0-9._-]/_}
cache_root=${FOLIANTH_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/folianth-windows}
cache=$cache_root/$key
prefix=$cache/prefix

# ---- the source packages ---------------------------------------------------

# source_lines, apt_private, fetch_source
. "$repo/scripts/windows-sources.sh"

# ---- the libraries for Windows ---------------------------------------------

toolchain=$repo/cmake/windows-toolchain.cmake
cross_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DFOLIANTH_WINDOWS_PREFIX="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF)

build_icu() {
  local src=$1 work=$cache/work/icu
  rm -rf "$work" && mkdir -p "$work/host" "$work/cross"
  # The cross build needs the same version's tools built for this machine.
  (cd "$work/host" && "$src/source/configure" --disable-tests --disable-samples --disable-extras \
    --disable-icuio --disable-layoutex >/dev/null && make -j "$jobs" >/dev/null)
  (cd "$work/cross" &&
    CC=$mingw-gcc-posix CXX=$mingw-g++-posix CXXFLAGS="-O2 -std=c++17" CFLAGS=-O2 \
      CPPFLAGS="-DU_STATIC_IMPLEMENTATION" \
      "$src/source/configure" --host=$mingw --with-cross-build="$work/host" --prefix="$prefix" \
      --enable-static --disable-shared --disable-tools --disable-tests --disable-samples \
      --disable-extras --disable-icuio --disable-layoutex --with-data-packaging=static >/dev/null &&
    make -j "$jobs" >/dev/null && mkdir -p "$prefix/bin" "$prefix/lib" && make install >/dev/null)
  # Without the tools the install puts a 736-byte stub in place of the data
  # library: the real one, built with the host's tools, is in the build tree.
  cp "$work/cross/lib/sicudt.a" "$prefix/lib/libsicudt.a"
  rm -f "$prefix/bin/sicudt.a"
}

build_libxml2() {
  local src=$1 work=$cache/work/libxml2
  rm -rf "$work"
  cmake -S "$src" -B "$work" "${cross_cmake[@]}" \
    -DLIBXML2_WITH_ICU=ON -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF \
    -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_THREADS=ON \
    -DICU_ROOT="$prefix" -DICU_UC_LIBRARY_RELEASE="$prefix/lib/libsicuuc.a" \
    -DICU_I18N_LIBRARY_RELEASE="$prefix/lib/libsicuin.a" -DICU_DATA_LIBRARY_RELEASE="$prefix/lib/libsicudt.a" \
    -DICU_INCLUDE_DIR="$prefix/include" -DCMAKE_C_FLAGS="-DU_STATIC_IMPLEMENTATION" >/dev/null
  cmake --build "$work" -j "$jobs" >/dev/null
  cmake --install "$work" >/dev/null
}

build_googletest() {
  local src=$1 work=$cache/work/googletest
  rm -rf "$work"
  cmake -S "$src" -B "$work" "${cross_cmake[@]}" -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON >/dev/null
  cmake --build "$work" -j "$jobs" >/dev/null
  cmake --install "$work" >/dev/null
}

# Nettle for its digests only: without GMP its public-key half is left out.
build_nettle() {
  local src=$1 work=$cache/work/nettle
  rm -rf "$work" && mkdir -p "$work"
  # The patches leave configure.ac newer than what is made of it, which
  # would call for autoconf; the assembler sources would call for m4.
  touch "$src/aclocal.m4" "$src/configure" "$src/stamp-h.in" "$src/config.h.in"
  (cd "$work" && CC=$mingw-gcc-posix CFLAGS=-O2 "$src/configure" --host=$mingw --prefix="$prefix" \
    --enable-static --disable-shared --disable-documentation --disable-openssl --enable-mini-gmp \
    --disable-assembler >/dev/null &&
    make -j "$jobs" >/dev/null && make install >/dev/null)
}

# pkg-config files for static linking: the project asks pkg-config for
# libxml-2.0 and icu-uc, and a static library brings its own dependencies.
write_pkg_config() {
  local pc=$prefix/lib/pkgconfig
  mkdir -p "$pc"
  cat > "$pc/icu-uc.pc" <<EOF
prefix=$prefix
Name: icu-uc
Description: ICU, static, for Windows
Version: ${version[icu]%%-*}
Cflags: -I\${prefix}/include -DU_STATIC_IMPLEMENTATION
Libs: -L\${prefix}/lib -lsicuin -lsicuuc -lsicudt -ladvapi32
EOF
  cat > "$pc/libxml-2.0.pc" <<EOF
prefix=$prefix
Name: libxml-2.0
Description: libxml2, static, for Windows
Version: ${version[libxml2]%%+*}
Requires: icu-uc
Cflags: -I\${prefix}/include/libxml2 -DLIBXML_STATIC
Libs: -L\${prefix}/lib -lxml2 -lws2_32 -lbcrypt
EOF
  cat > "$pc/nettle.pc" <<EOF
prefix=$prefix
Name: nettle
Description: Nettle, static, for Windows
Version: ${version[nettle]%%-*}
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lnettle
EOF
}

# Each library once; a build cut short is taken up again from the library it
# stopped in. ICU first: libxml2 converts through it.
if [ ! -f "$prefix/.complete" ]; then
  started=$(date +%s)
  say "building the Windows libraries into $cache"
  apt_private
  for library in icu libxml2 googletest nettle; do
    [ -f "$cache/.built-$library" ] && continue
    say "$library ${version[$library]}"
    "build_$library" "$(fetch_source "$library" "${version[$library]}")"
    touch "$cache/.built-$library"
  done
  write_pkg_config
  rm -rf "$cache/work"
  touch "$prefix/.complete"
  say "libraries built in $(( $(date +%s) - started )) s"
fi

# The licences of what folianth-gen.exe links in, for the zip.
licences=$prefix/share/licenses
if [ ! -f "$licences/.complete" ]; then
  mkdir -p "$licences"
  cp "$(find "$cache/src/libxml2" -maxdepth 2 -name Copyright | head -n 1)" "$licences/libxml2.txt"
  cp "$(find "$cache/src/icu" -maxdepth 2 -name LICENSE | head -n 1)" "$licences/icu.txt"
  cp "$(find "$cache/src/nettle" -maxdepth 2 -name COPYINGv3 | head -n 1)" "$licences/nettle.txt"
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/mingw-w64-runtime.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/gcc-runtime.txt"
  touch "$licences/.complete"
fi

# ---- the project -----------------------------------------------------------

started=$(date +%s)
cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DFOLIANTH_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
  -DFOLIANTH_BUILD_APP=OFF -DFOLIANTH_BUILD_TESTS=ON -DCMAKE_PREFIX_PATH="$prefix" \
  -DFOLIANTH_LINUX_PROGRAM="${FOLIANTH_LINUX_PROGRAM:-}" -DFOLIANTH_COMPARE_ENTRIES="${COMPARE_ENTRIES:-20000}"
cmake --build "$build_dir" -j "$jobs"
say "cross-built in $(( $(date +%s) - started )) s: $build_dir/folianth-gen.exe"
