#!/usr/bin/env bash
# Whole runs of folianth-gen (index and every page) over generated entry
# lists, reporting wall time, entries per second and peak memory.
#
#   perf/run-benchmark.sh [BUILD_DIR] [SIZES...]
#
# BUILD_DIR defaults to build-release, configured and built here as a
# release build when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 32766 100000)

if [ ! -x "$build/folianth-gen" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFOLIANTH_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target folianth-gen make_input >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-8s %10s %14s %14s\n' entries seconds entries/s "peak MiB"
for n in "${sizes[@]}"; do
  "$build/make_input" "$work/in-$n" "$n"
  rm -rf "$work/out" && mkdir "$work/out"
  /usr/bin/time -f '%e %M' -o "$work/time" "$build/folianth-gen" "$work/in-$n" "$work/out" >/dev/null 2>"$work/stderr" || {
    cat "$work/stderr" >&2; exit 1; }
  read -r secs kib < "$work/time"
  awk -v n="$n" -v s="$secs" -v k="$kib" \
    'BEGIN { printf "%-8d %10.2f %14.0f %14.1f\n", n, s, (s > 0 ? n / s : 0), k / 1024 }'
done
