#!/usr/bin/env bash
# package_lint.sh CMAKE CPACK GENERATOR SOURCE_DIR WORK_DIR with-window|without-window
#
# Builds the Debian package as it is shipped, from a Release build of the
# source in WORK_DIR (configured the first time, rebuilt from then on), and
# checks it: what it holds, its manual pages (and the source pages as man
# reads them from the tree), its desktop entry and AppStream metainfo, the
# hardening of its programs, and lintian's verdict, pedantic tags and
# information included, when lintian is installed: any line that is not
# overridden fails.
set -uo pipefail

cmake=$1
cpack=$2
generator=$3
source=$4
work=$5
window=$6

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
log=$stage/log

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
run_or_stop() {
  if ! "$@" > "$log" 2>&1; then
    cat "$log" >&2
    echo "FAIL: $*" >&2
    exit 1
  fi
}

app=OFF
[ "$window" = with-window ] && app=ON
run_or_stop "$cmake" -S "$source" -B "$work" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
  -DFOLIANTH_BUILD_TESTS=OFF -DFOLIANTH_BUILD_APP=$app
run_or_stop "$cmake" --build "$work" -j 4
rm -f "$work"/folianth_*.deb
cd "$work" || exit 1
run_or_stop "$cpack" -G DEB
debs=("$work"/folianth_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: cpack made no folianth_*.deb" >&2; exit 1; }
deb=${debs[0]}
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb cannot unpack $deb" >&2; exit 1; }

# The control fields.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\.[^@\ ]+\>$ ]] || fail "Maintainer is not a name and an address: $maintainer"
[[ "$(dpkg-deb -f "$deb" Version)" == *-* ]] || fail "the version has no Debian revision, so no changelog.Debian applies"

# What the package holds.
doc=usr/share/doc/folianth
expected=(usr/bin/folianth-gen usr/share/man/man1/folianth-gen.1.gz
          $doc/copyright $doc/changelog.Debian.gz $doc/README.md
          $doc/examples/doc1.xml $doc/examples/index-skel.xml $doc/examples/cont-skel2.xml)
if [ "$window" = with-window ]; then
  expected+=(usr/bin/folianth usr/share/man/man1/folianth.1.gz usr/share/applications/folianth.desktop
             usr/share/icons/hicolor/scalable/apps/folianth.svg usr/share/metainfo/org.example.folianth.metainfo.xml)
fi
for path in "${expected[@]}"; do
  [ -f "$root/$path" ] || fail "$path is not in the package"
done
head -n 1 "$root/$doc/copyright" 2>/dev/null |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$doc/copyright is not in the machine-readable format"
gzip -t "$root/$doc/changelog.Debian.gz" 2>/dev/null || fail "$doc/changelog.Debian.gz is not gzipped"

# The manual pages: gzipped, dated, with the sections a user looks for,
# rendered without a complaint from man, and no entry limit the programs do
# not have.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page")
  text=$(gzip -dc "$page") || { fail "$name is not gzipped"; continue; }
  grep -Eq '^\.TH [A-Z-]+ 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" ' <<< "$text" || fail "$name has no date in its .TH line"
  for section in OPTIONS "EXIT STATUS" DIAGNOSTICS FILES "SEE ALSO"; do
    grep -q "^\.SH \"\?$section\"\?$" <<< "$text" || fail "$name has no $section section"
  done
  grep -Eq '32,?766' <<< "$text" && fail "$name claims an entry limit"
  grep -q '@[A-Z_]*@' <<< "$text" && fail "$name holds an unreplaced @VARIABLE@"
  if command -v man > /dev/null; then
    complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
    [ -z "$complaints" ] || fail "man complains about $name: $complaints"
  fi
done

# The source pages read right with `man -l` too: they name this version
# themselves, with nothing left for the build to fill in.
version=$(dpkg-deb -f "$deb" Version)
version=${version%-*}
for page in "$source"/packaging/*.1; do
  name=$(basename "$page")
  grep -q '@[A-Z_]*@' "$page" && fail "the source page $name holds an @VARIABLE@ that man -l shows as it stands"
  grep -q "^\.TH .* \"Folianth $version\" " "$page" || fail "the source page $name does not name version $version"
  if command -v man > /dev/null; then
    complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
    [ -z "$complaints" ] || fail "man complains about the source page $name: $complaints"
  fi
done

metainfo=$root/usr/share/metainfo/org.example.folianth.metainfo.xml
if [ -f "$metainfo" ]; then
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
  if command -v appstreamcli > /dev/null; then
    complaints=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $complaints"
  else
    echo "appstreamcli is not installed: the metainfo was not validated"
  fi
fi

desktop=$root/usr/share/applications/folianth.desktop
if [ -f "$desktop" ]; then
  if command -v desktop-file-validate > /dev/null; then
    complaints=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $complaints"
    [ -z "$complaints" ] || fail "desktop-file-validate: $complaints"
  else
    echo "desktop-file-validate is not installed: the desktop entry was not validated"
  fi
fi

# Hardening, as far as the ELF headers show it (lintian checks the
# fortified calls and the stack protector below).
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  readelf -h "$program" | grep -q 'Type: *DYN' || fail "$name is not a position-independent executable"
  readelf -l "$program" | grep -q GNU_RELRO || fail "$name has no read-only relocations (-z relro)"
  readelf -d "$program" | grep -Eq 'BIND_NOW|FLAGS.*\bNOW\b' || fail "$name is not bound at start (-z now)"
done

if command -v lintian > /dev/null; then
  lintian -I --pedantic "$deb" > "$stage/lintian" 2>&1
  findings=$(grep -E '^[EWIPX]: ' "$stage/lintian")
  if [ -n "$findings" ]; then
    fail "lintian:"
    echo "$findings" >&2
  fi
  checked_by="lintian and the package's own checks"
else
  echo "lintian is not installed: the package was checked without it"
  checked_by="the package's own checks"
fi

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): $checked_by find nothing"
