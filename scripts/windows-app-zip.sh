#!/usr/bin/env bash
# Packs the window for Windows into one zip: folianth.exe with the DLLs it
# needs (Qt's and the compiler's runtime) and Qt's plugins in platforms/ and
# styles/, as scripts/build-windows-app.sh leaves them in BUILD_DIR, with
# the README, the examples and the licences, the texts in Windows line ends.
#
#   scripts/windows-app-zip.sh [BUILD_DIR]  -> BUILD_DIR/folianth-window-VERSION-windows-x64.zip
set -euo pipefail
. "$(dirname "$0")/windows-zip-parts.sh"

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-build-windows-app}")
bin=$build_dir
version=$(sed -n 's/^project(folianth VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
name=folianth-window-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
strip=x86_64-w64-mingw32-strip

mkdir -p "$stage/$name/examples" "$stage/$name/platforms" "$stage/$name/styles"
cp "$bin/folianth.exe" "$stage/$name/"
cp "$bin/platforms/qwindows.dll" "$stage/$name/platforms/"
cp "$bin"/styles/*.dll "$stage/$name/styles/" 2>/dev/null || true
# The DLLs beside the programs that the packed files name, and those they
# name in turn (the widget tests' Qt6Test.dll stays behind).
needed() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
added=1
while [ "$added" -eq 1 ]; do
  added=0
  while read -r file; do
    for dll in $(needed "$file"); do
      if [ -f "$bin/$dll" ] && [ ! -f "$stage/$name/$dll" ]; then
        cp "$bin/$dll" "$stage/$name/"
        added=1
      fi
    done
  done < <(find "$stage/$name" -name '*.exe' -o -name '*.dll')
done
find "$stage/$name" -name '*.exe' -o -name '*.dll' | while read -r file; do "$strip" "$file"; done

# Every DLL named by what is packed is packed beside it or is the system's:
# one that mingw-w64 links against through an import library of its own,
# or an API set (api-ms-win-*).
system_dll() {
  local lower
  lower=$(echo "${1%.*}" | tr '[:upper:]' '[:lower:]')
  [[ $lower == api-ms-win-* ]] || [ -f "/usr/x86_64-w64-mingw32/lib/lib$lower.a" ]
}
missing=0
while read -r file; do
  for dll in $(needed "$file"); do
    if [ ! -f "$stage/$name/$dll" ] && ! system_dll "$dll"; then
      echo "windows-app-zip: $(basename "$file") needs $dll, which is not packed" >&2
      missing=1
    fi
  done
done < <(find "$stage/$name" -name '*.exe' -o -name '*.dll')
[ "$missing" -eq 0 ] || exit 1

# folianth.exe holds libxml2, ICU and Nettle; Qt and the compiler's runtime
# come as DLLs: their licences go with them. Qt's is the LGPL, version 3,
# which is the GPL's, version 3, with permissions added.
core_prefix=$(sed -n 's/^FOLIANTH_WINDOWS_PREFIX:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
qt_prefix=$(sed -n 's/^Qt6_DIR:[A-Z]*=\(.*\)\/lib\/cmake\/Qt6$/\1/p' "$build_dir/CMakeCache.txt")
add_documents "$stage/$name" "$build_dir" "$core_prefix"/share/licenses/{libxml2,icu,nettle}.txt \
  "$qt_prefix"/share/licenses/*.txt /usr/share/common-licenses/GPL-3
zip_folder "$stage" "$name" "$build_dir"
