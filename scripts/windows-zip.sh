#!/usr/bin/env bash
# Packs the Windows build into one zip: folianth-gen.exe (linked statically:
# no DLL beside it), the README, the examples and the licence, the texts in
# Windows line ends.
#
#   scripts/windows-zip.sh [BUILD_DIR]     -> BUILD_DIR/folianth-VERSION-windows-x64.zip
set -euo pipefail
. "$(dirname "$0")/windows-zip-parts.sh"

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-build-windows}")
version=$(sed -n 's/^project(folianth VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
name=folianth-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

mkdir -p "$stage/$name/examples"
cp "$build_dir/folianth-gen.exe" "$stage/$name/"
x86_64-w64-mingw32-strip "$stage/$name/folianth-gen.exe"
# Any DLL the program needs besides the system's own would go beside it.
if x86_64-w64-mingw32-objdump -p "$stage/$name/folianth-gen.exe" | sed -n 's/^\tDLL Name: //p' |
  grep -viE '^(kernel32|user32|advapi32|shell32|ws2_32|bcrypt|msvcrt|ole32|oleaut32|gdi32|comdlg32|winspool|api-ms-win-.*)\.dll$'; then
  echo "windows-zip: folianth-gen.exe needs the DLLs above" >&2
  exit 1
fi
# folianth-gen.exe holds libxml2, ICU and the compiler's runtime: their
# licences go with it.
prefix=$(sed -n 's/^FOLIANTH_WINDOWS_PREFIX:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
add_documents "$stage/$name" "$build_dir" "$prefix"/share/licenses/*.txt
zip_folder "$stage" "$name" "$build_dir"
