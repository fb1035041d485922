#!/usr/bin/env bash
# open-window.sh WINDOW_PROGRAM GENERATOR_PROGRAM INPUT_DIR OUTPUT_DIR
#
# Opens the generator window on the user's display. Without a display a
# window would open where nobody sees it and wait there for ever: the same
# run is made from the shell instead, on INPUT_DIR into OUTPUT_DIR, and the
# script ends.
set -euo pipefail
window=$1
generator=$2
input=$3
output=$4
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$window"
fi
echo "No display: the window cannot be shown here (neither DISPLAY nor WAYLAND_DISPLAY is set)."
echo "Building the manual of $input with $generator into $output instead."
"$generator" "$input" "$output"
echo "Open $output/index.html in a browser to read it."
