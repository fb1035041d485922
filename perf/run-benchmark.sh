#!/usr/bin/env bash
# Whole runs of folianth-gen (index and every page) over generated entry
# lists, side by side with the XSLT peer (xsltproc and perf/peer/manual.xsl)
# and with the floor, loops that write as many files of the same sizes and
# do nothing else (perf/write_floor). Each size is run REPS times,
# folianth-gen and xsltproc taking turns to go first; the table gives the
# medians:
#
#   first run   folianth-gen into an empty directory
#   xsltproc    the peer into an empty directory
#   floor       write_floor into an empty directory: plain open, write,
#               close on one thread (1 thread), and the fastest of plain
#               writes and O_TMPFILE + link on 1, 2, 4 and 8 threads (best,
#               with the variant that won most often: "tmpfile-4")
#   re-run      folianth-gen again over the same input into the same
#               directory, where every file is already as it would write it
#   edit        folianth-gen into that directory after one entry's
#               description changed (the middle entry's), then back over
#               the list as it was: the medians of both
#   peak        folianth-gen's peak resident memory in its first run, and
#               that as a multiple of the entry list's size
#
# At the first size the peer's pages are compared with ours once
# (perf/peer/compare.sh). The table is printed on standard output as
# Markdown, the single measurements (with the machine's load average) on
# standard error.
#
#   perf/run-benchmark.sh [BUILD_DIR] [SIZES...]      (REPS=5 by default)
#
# TASKSET=0,1 runs every program pinned to those processors (taskset -c),
# as on a machine of two cores. PEER=0 leaves the peer out (its columns
# read "—"), for sizes where it would take most of the time.
#
# A size is a number of entries, each with three see-also references, or
# NxK: N entries with K see-also references each. The default sizes are
# 1000 10000 32766 100000; the larger and the long-entry rows are run as
#
#   REPS=1 perf/run-benchmark.sh build-release 300000
#   REPS=3 perf/run-benchmark.sh build-release 1x10000 1x20000 1x40000
#
# BUILD_DIR defaults to build-release, configured here as a release build
# with the benchmarks when missing; the tools are built before the runs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 32766 100000)
reps=${REPS:-5}
run_peer=${PEER:-1}
pinned=()
if [ -n "${TASKSET:-}" ]; then
  command -v taskset >/dev/null || { echo "run-benchmark.sh: taskset is not installed" >&2; exit 1; }
  pinned=(taskset -c "$TASKSET")
fi

if [ "$run_peer" != 0 ]; then
  command -v xsltproc >/dev/null || {
    echo "run-benchmark.sh: xsltproc is not installed (scripts/install-deps.sh --bench)" >&2
    exit 1
  }
fi
# The benchmark tools are built only with FOLIANTH_BENCHMARKS, which is
# turned on here also in a build directory configured without it.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFOLIANTH_BUILD_TESTS=OFF \
    -DFOLIANTH_BENCHMARKS=ON --no-warn-unused-cli >/dev/null
elif ! grep -q '^FOLIANTH_BENCHMARKS:[A-Z]*=ON$' "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -DFOLIANTH_BENCHMARKS=ON --no-warn-unused-cli >/dev/null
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
  /usr/bin/time -f '%M' -o "$work/peak" "${pinned[@]}" "$@" >/dev/null 2>"$work/stderr" || {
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
  timed edit_s edit_kib -- "$build/folianth-gen" "$in-edit/" "$work/ours"
  timed back_s back_kib -- "$build/folianth-gen" "$in/" "$work/ours"
}
peer() {
  peer_s=0
  [ "$run_peer" != 0 ] || return 0
  timed peer_s peer_kib -- xsltproc --stringparam in-dir "$in/" --stringparam out-dir "$work/peer/" \
    perf/peer/manual.xsl "$in/doc1.xml"
}

# The variant that won most often.
most_often() { printf '%s\n' "$@" | sort | uniq -c | sort -k1,1nr -k2 | awk 'NR == 1 { print $2 }'; }

load() { cut -d ' ' -f 1-3 /proc/loadavg; }

[ ${#pinned[@]} -eq 0 ] || echo "Every program pinned to processors $TASKSET."
[ ${#pinned[@]} -eq 0 ] || echo

echo "| entries | entry list | first run | xsltproc | xsltproc ÷ first run | floor, 1 thread | first run ÷ floor | best floor | first run ÷ best floor | re-run | first run ÷ re-run | edit | first run ÷ edit | peak memory | peak ÷ entry list |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
compared=""
for size in "${sizes[@]}"; do
  n=${size%%x*}
  see_also=3
  [ "$size" = "$n" ] || see_also=${size#*x}
  label=$n
  [ "$see_also" = 3 ] || label="$n × $see_also see-also"
  in=$work/in-$size
  "$build/make_input" "$in" "$n" "$see_also"
  # The same list with one description changed, the middle entry's.
  mkdir "$in-edit"
  cp "$in"/*.xml "$in-edit/"
  mid=$(( (n + 1) / 2 ))
  sed -i "s/コマンド $mid は/コマンド $mid が/" "$in-edit/doc1.xml"
  ! cmp -s "$in/doc1.xml" "$in-edit/doc1.xml" || { echo "run-benchmark.sh: the edit changed nothing" >&2; exit 1; }
  firsts=() peers=() floors=() bests=() variants=() reruns=() edits=() peaks=()
  for ((rep = 1; rep <= reps; rep++)); do
    fresh "$work/ours"
    fresh "$work/peer"
    if ((rep % 2)); then ours; peer; else peer; ours; fi
    fresh "$work/floor"
    read -r floor_s best_s variant < <("${pinned[@]}" "$build/write_floor" "$work/ours" "$work/floor" 2>"$work/floors")
    echo "$label #$rep (load $(load)): first $first_s s, ${first_kib} KiB; re-run $rerun_s s;" \
      "edit $edit_s s, back $back_s s, ${edit_kib} KiB; xsltproc $peer_s s;" \
      "floor $floor_s s, best $best_s s ($variant)" >&2
    cat "$work/floors" >&2
    firsts+=("$first_s") peers+=("$peer_s") floors+=("$floor_s") bests+=("$best_s") variants+=("$variant")
    reruns+=("$rerun_s") edits+=("$edit_s" "$back_s") peaks+=("$first_kib")
  done
  if [ -z "$compared" ] && [ "$run_peer" != 0 ]; then
    compared=$(perf/peer/compare.sh "$work/ours" "$work/peer" | tail -n 1)
    compared="$label entries: $compared"
  fi
  list_bytes=$(stat -c %s "$in/doc1.xml")
  awk -v label="$label" -v list="$list_bytes" -v first="$(median "${firsts[@]}")" -v peer="$(median "${peers[@]}")" \
      -v floor="$(median "${floors[@]}")" -v best="$(median "${bests[@]}")" -v variant="$(most_often "${variants[@]}")" \
      -v rerun="$(median "${reruns[@]}")" -v edit="$(median "${edits[@]}")" -v kib="$(median "${peaks[@]}")" \
    'function ratio(a, b, digits) { return b > 0 ? sprintf("%." digits "f", a / b) : "—" }
     function seconds(s) { return s > 0 ? sprintf("%.2f s", s) : "—" }
     BEGIN {
       printf "| %s | %.1f MB | %.2f s | %s | %s | %.2f s | %s | %.2f s (%s) | %s | %.2f s | %s | %.2f s | %s | %.0f MiB | %s |\n",
              label, list / 1e6, first, seconds(peer), (peer > 0 ? ratio(peer, first, 2) : "—"), floor, ratio(first, floor, 2), best,
              variant, ratio(first, best, 2), rerun, ratio(first, rerun, 1), edit, ratio(first, edit, 1), kib / 1024,
              ratio(kib * 1024, list, 1)
     }'
  rm -rf "$in" "$in-edit" "$work/ours" "$work/peer" "$work/floor"
done
if [ -n "$compared" ]; then
  echo
  echo "Pages compared with the peer's at $compared."
fi
