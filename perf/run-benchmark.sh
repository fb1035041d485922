#!/usr/bin/env bash
# Whole runs of folianth-gen (index and every page) over generated entry
# lists, side by side with the XSLT peer (xsltproc and perf/peer/manual.xsl)
# and with the floor, a plain loop that writes as many files of the same
# sizes (perf/write_floor). Each size is run REPS times, folianth-gen and
# xsltproc taking turns to go first; the table gives the medians:
#
#   first run   folianth-gen into an empty directory
#   xsltproc    the peer into an empty directory
#   floor       write_floor into an empty directory
#   re-run      folianth-gen again over the same input into the same
#               directory, where every file is already as it would write it
#   peak        folianth-gen's peak resident memory in its first run, beside
#               the size of the entry list
#
# At the smallest size the peer's pages are compared with ours once
# (perf/peer/compare.sh). The table is printed on standard output as
# Markdown, the single measurements on standard error.
#
#   perf/run-benchmark.sh [BUILD_DIR] [SIZES...]      (REPS=5 by default)
#
# BUILD_DIR defaults to build-release, configured and built here as a
# release build when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 32766 100000)
reps=${REPS:-5}

command -v xsltproc >/dev/null || { echo "run-benchmark.sh: xsltproc is not installed" >&2; exit 1; }
# The benchmark tools are built only with FOLIANTH_BENCHMARKS, which is
# turned on here also in a build directory configured without it.
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DFOLIANTH_BENCHMARKS=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFOLIANTH_BUILD_TESTS=OFF -DFOLIANTH_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --target folianth-gen make_input write_floor >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the command after "--" with its wall time in seconds (from bash's
# clock, finer than time's) and its peak memory in KiB put into the
# variables named by $1 and $2.
timed() {
  local -n seconds_out=$1 kib_out=$2
  shift 3
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>"$work/stderr" || {
    echo "failed: $*" >&2
    cat "$work/stderr" >&2
    exit 1
  }
  end=$EPOCHREALTIME
  seconds_out=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
  kib_out=$(tail -n 1 "$work/peak")
}

fresh() { rm -rf "$1" && mkdir "$1"; }

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

ours() {
  timed first_s first_kib -- "$build/folianth-gen" "$in/" "$work/ours"
  timed rerun_s rerun_kib -- "$build/folianth-gen" "$in/" "$work/ours"
}
peer() {
  timed peer_s peer_kib -- xsltproc --stringparam in-dir "$in/" --stringparam out-dir "$work/peer/" \
    perf/peer/manual.xsl "$in/doc1.xml"
}

echo "| entries | entry list | first run | xsltproc | xsltproc ÷ first run | floor | first run ÷ floor | re-run | first run ÷ re-run | peak memory |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
compared=""
for n in "${sizes[@]}"; do
  in=$work/in-$n
  "$build/make_input" "$in" "$n"
  firsts=() peers=() floors=() reruns=() peaks=()
  for ((rep = 1; rep <= reps; rep++)); do
    fresh "$work/ours"
    fresh "$work/peer"
    if ((rep % 2)); then ours; peer; else peer; ours; fi
    fresh "$work/floor"
    floor_s=$("$build/write_floor" "$work/ours" "$work/floor")
    echo "$n #$rep: first $first_s s, ${first_kib} KiB; re-run $rerun_s s; xsltproc $peer_s s; floor $floor_s s" >&2
    firsts+=("$first_s") peers+=("$peer_s") floors+=("$floor_s") reruns+=("$rerun_s") peaks+=("$first_kib")
  done
  if [ -z "$compared" ]; then
    compared=$(perf/peer/compare.sh "$work/ours" "$work/peer" | tail -n 1)
    compared="$n entries: $compared"
  fi
  list_bytes=$(stat -c %s "$in/doc1.xml")
  awk -v n="$n" -v list="$list_bytes" -v first="$(median "${firsts[@]}")" -v peer="$(median "${peers[@]}")" \
      -v floor="$(median "${floors[@]}")" -v rerun="$(median "${reruns[@]}")" -v kib="$(median "${peaks[@]}")" \
    'BEGIN {
       printf "| %d | %.1f MB | %.2f s | %.2f s | %.2f | %.2f s | %.2f | %.2f s | %.1f | %.0f MiB |\n",
              n, list / 1e6, first, peer, peer / first, floor, first / floor, rerun, first / rerun, kib / 1024
     }'
  rm -rf "$in" "$work/ours" "$work/peer" "$work/floor"
done
echo
echo "Pages compared with the peer's at $compared."
