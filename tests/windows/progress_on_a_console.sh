#!/usr/bin/env bash
# folianth-gen.exe draws its progress line on a console and on nothing else.
# wine gives a program started on a terminal a console of its own, drawn on
# that terminal with escape sequences and with the blanks as cursor moves,
# so the text is compared with both taken out.
#
#   progress_on_a_console.sh WINE FOLIANTH_GEN_EXE EXAMPLES_DIR
set -euo pipefail

wine=$1 program=$2 examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 LANGUAGE=
unset TERM_PROGRAM

# What a run shows on a terminal, its standard error sent to $1 when given.
on_a_terminal() {
  local out=$work/out-$RANDOM redirect=
  [ $# -gt 0 ] && redirect="2>'$1'"
  TERM=dumb script -qec "'$wine' '$program' '$examples' '$out' $redirect" /dev/null </dev/null |
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d ' \r\n'
}

failed=0
shown=$(on_a_terminal)
if [[ $shown != *writingpages* || $shown != *wrotethemanualof* ]]; then
  echo "no progress line on a console (TERM=dumb means nothing there): $shown" >&2
  failed=1
fi
shown=$(on_a_terminal "$work/stderr.txt")
if grep -q 'writing pages' "$work/stderr.txt" || [[ $shown == *writingpages* ]]; then
  echo "a progress line with standard error a file:" >&2
  cat "$work/stderr.txt" >&2
  failed=1
fi
[[ $shown == *wrotethemanualof* ]] || { echo "no summary: $shown" >&2; failed=1; }
exit $failed
