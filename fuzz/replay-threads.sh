#!/bin/sh
# Replays the working corpora that fuzz/run-fuzzers.sh grew (or the seeds,
# before any run) under ThreadSanitizer, for races between the threads that
# write the entry pages:
#   fuzz/replay-threads.sh [TARGET...]
# Builds build-fuzz/tsan; exits non-zero on the first race report.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$source_dir/build-fuzz/tsan
targets=${*:-fuzz_entry_list fuzz_skeleton_page}

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DFOLIANTH_FUZZ=ON -DFOLIANTH_FUZZ_SANITIZERS=thread -DFOLIANTH_BUILD_APP=OFF -DFOLIANTH_BUILD_TESTS=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build_dir" --target $targets

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1}
for target in $targets; do
  corpus=$source_dir/build-fuzz/corpus/$target
  [ -d "$corpus" ] || corpus=$source_dir/fuzz/corpus/$target
  scratch=$build_dir/tmp/$target
  rm -rf "$scratch" && mkdir -p "$scratch"
  printf '%s: ' "$target"
  TMPDIR=$scratch "$build_dir/fuzz/$target" "$corpus"
done
