#!/usr/bin/env bash
# staged_install.sh CMAKE BUILD_DIR with-window|without-window
#
# `cmake --install` into a fresh prefix, then the installed folianth-gen on
# the installed examples; checks that the program, its manual page, the
# documentation and (with the window program) the window's manual page, the
# desktop entry, icon and AppStream metainfo are where they belong.
set -uo pipefail

cmake=$1
build=$2
window=$3

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=$stage/prefix
out=$stage/out
mkdir "$out"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_file() { [ -f "$prefix/$1" ] || fail "$1 is not installed"; }

if ! "$cmake" --install "$build" --prefix "$prefix" > "$stage/install.log" 2>&1; then
  cat "$stage/install.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
fi

[ -x "$prefix/bin/folianth-gen" ] || { echo "FAIL: bin/folianth-gen is not installed" >&2; exit 1; }
expect_file share/man/man1/folianth-gen.1.gz
if [ -f "$prefix/share/man/man1/folianth-gen.1.gz" ]; then
  gzip -dc "$prefix/share/man/man1/folianth-gen.1.gz" | grep -q '^\.TH FOLIANTH-GEN 1' ||
    fail "the manual page has no .TH line"
fi
for doc in README.md copyright changelog.Debian.gz examples/doc1.xml examples/index-skel.xml examples/cont-skel2.xml; do
  expect_file "share/doc/folianth/$doc"
done

if [ "$window" = with-window ]; then
  [ -x "$prefix/bin/folianth" ] || fail "bin/folianth is not installed"
  expect_file share/man/man1/folianth.1.gz
  desktop=share/applications/folianth.desktop
  expect_file "$desktop"
  expect_file share/icons/hicolor/scalable/apps/folianth.svg
  expect_file share/metainfo/org.example.folianth.metainfo.xml
  if [ -f "$prefix/$desktop" ]; then
    grep -qx 'Exec=folianth' "$prefix/$desktop" || fail "$desktop does not start folianth"
    grep -qx 'Icon=folianth' "$prefix/$desktop" || fail "$desktop does not name the installed icon"
  fi
fi

"$prefix/bin/folianth-gen" "$prefix/share/doc/folianth/examples" "$out" > "$stage/run.out" 2> "$stage/run.err"
status=$?
if [ "$status" -ne 0 ]; then
  cat "$stage/run.out" "$stage/run.err" >&2
  fail "the installed folianth-gen exited with $status"
fi
[ -f "$out/index.html" ] || fail "index.html was not written"
[ -f "$out/a001.html" ] || fail "a001.html was not written"
grep -q 'href="a001.html"' "$out/index.html" 2>/dev/null || fail "index.html does not link to a001.html"

[ "$failures" -eq 0 ] || exit 1
echo "installed into a staging prefix and ran the examples"
