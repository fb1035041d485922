#!/usr/bin/env bash
# catalogue_test.sh SOURCE_DIR
#
# The Japanese catalogue holds every message the code looks up, each one
# translated, with the same "%N$s" arguments as its English id: the ids are
# gathered from the code with xgettext, as a translator would gather them.
set -uo pipefail
source=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cd "$source" || exit 1
xgettext --language=C++ --from-code=UTF-8 --keyword=say:2 --keyword=say_plural:2,3 --keyword=N_ \
  --output="$stage/folianth.pot" generator/*.cpp generator/*/*.cpp app/cli/*.cpp bench/*.cpp app/*.cpp || exit 1
msgcmp po/ja.po "$stage/folianth.pot" || { echo "FAIL: po/ja.po lacks a message the code uses" >&2; exit 1; }
statistics=$(LC_ALL=C msgfmt --check --statistics --output-file=/dev/null po/ja.po 2>&1) ||
  { echo "FAIL: msgfmt --check: $statistics" >&2; exit 1; }
if grep -Eq 'untranslated|fuzzy' <<< "$statistics"; then
  echo "FAIL: po/ja.po: $statistics" >&2
  exit 1
fi
echo "po/ja.po: $statistics"
