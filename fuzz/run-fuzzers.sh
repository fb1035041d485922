#!/bin/sh
# Runs the fuzz targets side by side for SECONDS each:
#   fuzz/run-fuzzers.sh SECONDS [TARGET...]
# Builds build-fuzz with clang first. Each target starts from its seeds in
# fuzz/corpus/<target>, copied into build-fuzz/corpus/<target> so that what
# the run adds stays out of the tree. A crash, hang, leak or sanitizer report
# leaves its input in build-fuzz/artifacts/<target>/ and makes the script exit
# non-zero. FUZZ_FORK=N runs N worker processes per target. The grown corpora
# can then be replayed for races with fuzz/replay-threads.sh.
set -eu

usage() { echo "usage: $0 SECONDS [TARGET...]" >&2; exit 2; }
[ $# -ge 1 ] || usage
seconds=$1
shift
case $seconds in '' | *[!0-9]*) usage ;; esac

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$source_dir/build-fuzz
all_targets="fuzz_entry_list fuzz_skeleton_page fuzz_template_applier fuzz_load_to_string fuzz_outline"
targets=${*:-$all_targets}
for target in $targets; do
  case " $all_targets " in *" $target "*) ;; *) echo "$0: no fuzz target named $target" >&2; exit 2 ;; esac
done

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DFOLIANTH_FUZZ=ON -DFOLIANTH_BUILD_APP=OFF -DFOLIANTH_BUILD_TESTS=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build_dir" --target $targets

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fork=${FUZZ_FORK:-0}

# Artifacts of this run are told from those of earlier ones by this stamp.
stamp=$build_dir/artifacts/.run-started
mkdir -p "$build_dir/artifacts"
touch "$stamp"

pids=""
for target in $targets; do
  corpus=$build_dir/corpus/$target
  artifacts=$build_dir/artifacts/$target
  scratch=$build_dir/tmp/$target
  mkdir -p "$corpus" "$artifacts" "$build_dir/logs"
  rm -rf "$scratch" && mkdir -p "$scratch"
  cp "$source_dir/fuzz/corpus/$target/"* "$corpus/"
  log=$build_dir/logs/$target.log
  set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$source_dir/fuzz/xml.dict" -artifact_prefix="$artifacts/"
  [ "$fork" -gt 0 ] && set -- "$@" -fork="$fork"
  echo "$target: running for $seconds s, log in $log"
  TMPDIR=$scratch "$build_dir/fuzz/$target" "$@" "$corpus" >"$log" 2>&1 &
  pids="$pids $target:$!"
done

failed=0
for entry in $pids; do
  target=${entry%%:*}
  if wait "${entry#*:}"; then
    status=0
  else
    status=$?
  fi
  artifacts=$build_dir/artifacts/$target
  # A slow unit is an input that once took long, often only because the
  # machine was busy; libFuzzer keeps it but goes on, and so does the run.
  found=$(find "$artifacts" -type f -newer "$stamp" ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$artifacts" -type f -newer "$stamp" -name 'slow-unit-*' | wc -l)
  stats=$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
    "$build_dir/logs/$target.log" | sed 's/^stat:://' | tr -s ' \n' ' ')
  note=""
  [ "$slow" -eq 0 ] || note=" ($slow slow unit(s) kept in $artifacts)"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "$target: FOUND A FAULT (exit $status, $found new artifact(s) in $artifacts)$note; $stats"
    failed=1
  else
    echo "$target: nothing found$note; $stats"
  fi
done
exit $failed
