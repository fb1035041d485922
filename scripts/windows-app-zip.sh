#!/usr/bin/env bash
# Packs the window for Windows into one zip: folianth.exe with the DLLs it
# needs (Qt's and the compiler's runtime) and Qt's plugins in platforms/ and
# styles/, as scripts/build-windows-app.sh leaves them in BUILD_DIR, with
# the README, the examples and the licences, the texts in Windows line ends.
#
#   scripts/windows-app-zip.sh [BUILD_DIR]  -> BUILD_DIR/folianth-window-VERSION-windows-x64.zip
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-build-windows-app}")
bin=$build_dir
version=$(sed -n 's/^project(folianth VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
name=folianth-window-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
strip=x86_64-w64-mingw32-strip

mkdir -p "$stage/$name/examples" "$stage/$name/platforms" "$stage/$name/styles"
cp "$bin/folianth.exe" "$bin"/*.dll "$stage/$name/"
cp "$bin/platforms/qwindows.dll" "$stage/$name/platforms/"
cp "$bin"/styles/*.dll "$stage/$name/styles/" 2>/dev/null || true
find "$stage/$name" -name '*.exe' -o -name '*.dll' | while read -r file; do "$strip" "$file"; done

# Every DLL named by what is packed is the system's or is packed beside it.
system_dll='^(kernel32|user32|advapi32|shell32|ws2_32|bcrypt|msvcrt|ole32|oleaut32|gdi32|comdlg32|winspool|imm32|winmm|version|netapi32|userenv|uxtheme|dwmapi|shcore|dwrite|d3d9|d3d11|dxgi|setupapi|mpr|authz|comctl32|wtsapi32|uiautomationcore|api-ms-win-.*)\.dll$'
missing=0
while read -r file; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\tDLL Name: //p'); do
    if ! echo "$dll" | grep -qiE "$system_dll" && [ ! -f "$stage/$name/$dll" ]; then
      echo "windows-app-zip: $(basename "$file") needs $dll, which is not packed" >&2
      missing=1
    fi
  done
done < <(find "$stage/$name" -name '*.exe' -o -name '*.dll')
[ "$missing" -eq 0 ] || exit 1

unix2dos_copy() { sed 's/\r*$/\r/' "$1" > "$2"; }
unix2dos_copy "$repo/README.md" "$stage/$name/README.txt"
unix2dos_copy "$build_dir/packaging/copyright" "$stage/$name/LICENSE.txt"
# folianth.exe holds libxml2, ICU and Nettle; Qt and the compiler's runtime
# come as DLLs: their licences go with them. Qt's is the LGPL, version 3,
# which is the GPL's, version 3, with permissions added.
core_prefix=$(sed -n 's/^FOLIANTH_WINDOWS_PREFIX:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
qt_prefix=$(sed -n 's/^Qt6_DIR:[A-Z]*=\(.*\)\/lib\/cmake\/Qt6$/\1/p' "$build_dir/CMakeCache.txt")
for licence in "$core_prefix"/share/licenses/{libxml2,icu,nettle}.txt "$qt_prefix"/share/licenses/*.txt \
  /usr/share/common-licenses/GPL-3; do
  {
    echo "==== $(basename "$licence" .txt) ===="
    cat "$licence"
    echo
  } >> "$stage/third-party.txt"
done
unix2dos_copy "$stage/third-party.txt" "$stage/$name/THIRD-PARTY-LICENSES.txt"
cp "$repo/examples/"*.xml "$stage/$name/examples/"

rm -f "$build_dir/$name.zip"
(cd "$stage" && zip -q -r -X "$build_dir/$name.zip" "$name")
echo "$build_dir/$name.zip"
