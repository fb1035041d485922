#!/usr/bin/env bash
# Runs a Windows program under wine for the tests (CMake's emulator for the
# Windows build):
#
#   scripts/wine-run.sh WINE PROGRAM [ARG]...
#
# On a busy machine wine now and then fails to set a program up at all: its
# connection to the wine server is reset ("wine client error:0: recvmsg:
# Connection reset by peer") and the program never runs. That is no result
# of the test, so the program is run once more, at most twice; a program
# that ran and failed is not run again. Standard error is passed on after
# the run.
set -uo pipefail

wine=$1
shift
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in 1 2 3; do
  "$wine" "$@" 2>"$errors"
  status=$?
  if [ "$status" -eq 0 ] || [ "$attempt" -eq 3 ] || ! grep -q '^wine client error:' "$errors"; then
    cat "$errors" >&2
    exit "$status"
  fi
  echo "wine-run: wine could not set the program up (attempt $attempt): $(grep -m1 '^wine client error:' "$errors")" >&2
done
