#!/usr/bin/env bash
# Builds the Windows programs and tests (scripts/build-windows.sh) and runs
# the tests under wine, among them the comparison of the pages and messages
# of folianth-gen.exe with those of the Linux build.
#
#   scripts/test-windows.sh [BUILD_DIR] [LINUX_BUILD_DIR]
#
# COMPARE_ENTRIES sizes the generated entry list of the comparison: 2000
# unless given, which keeps the run under wine near ten minutes on two
# cores (wine's lookups of new names make each page slow to write);
# COMPARE_ENTRIES=20000 compares the whole list, 0 leaves it out.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-build-windows}
linux_build=${2:-build}
jobs=${JOBS:-$(nproc)}
export COMPARE_ENTRIES=${COMPARE_ENTRIES:-2000}
cache_root=${FOLIANTH_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/folianth-windows}

# The Linux folianth-gen the Windows one is compared with.
cmake -S "$repo" -B "$linux_build" -G Ninja >/dev/null
cmake --build "$linux_build" --target folianth-gen >/dev/null
FOLIANTH_LINUX_PROGRAM=$(realpath "$linux_build/folianth-gen") "$repo/scripts/build-windows.sh" "$build_dir"

export WINEPREFIX=${WINEPREFIX:-$cache_root/wine}
export WINEDEBUG=${WINEDEBUG:--all}
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
# The wine server and the prefix's services are started here, with no
# output of the tests' open: a test whose program started them would
# otherwise wait for them to end.
mkdir -p "$WINEPREFIX"
# A server that stays half a minute after its last program rather than
# wine's three seconds: one ending between two tests could reset the next
# one's connection (scripts/wine-run.sh runs a program again then). A
# server already running keeps its own delay.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -p30 </dev/null >/dev/null 2>&1 || true
"$wine" wineboot </dev/null >/dev/null 2>&1

started=$(date +%s)
(cd "$build_dir" && ctest --output-on-failure -j "$jobs")
echo "test-windows: tests under wine in $(( $(date +%s) - started )) s"
