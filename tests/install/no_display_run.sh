#!/usr/bin/env bash
# no_display_run.sh SOURCE_DIR GENERATOR_PROGRAM
#
# `make run`'s last step on a machine without a display: it must not open a
# window nobody sees, but say so, build the example manual with the
# generator into the directory it names, and end.
set -uo pipefail
source=$1
generator=$2

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
out=$stage/example-manual

# A window program that would leave a mark if it were started.
window=$stage/window
printf '#!/bin/sh\ntouch "%s/window-started"\nsleep 600\n' "$stage" > "$window"
chmod +x "$window"

said=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 bash "$source/scripts/open-window.sh" \
         "$window" "$generator" "$source/examples" "$out" 2>&1)
status=$?
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
[ "$status" -eq 0 ] || fail "ended with status $status: $said"
[ -e "$stage/window-started" ] && fail "the window program was started without a display"
grep -q "No display" <<< "$said" || fail "does not say there is no display: $said"
grep -qF "$out" <<< "$said" || fail "does not name the directory it wrote: $said"
[ -f "$out/index.html" ] || fail "the example manual was not built into $out"
[ -f "$out/a001.html" ] || fail "the example manual has no entry page"
[ "$failures" -eq 0 ] || exit 1
echo "without a display: the example manual built into a named directory"
