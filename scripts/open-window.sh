#!/usr/bin/env bash
# Starts the program on the user's display, or on a virtual one when there is none.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$@"
fi
echo "No display found: starting the window on a virtual X display (xvfb-run)."
exec xvfb-run -a "$@"
