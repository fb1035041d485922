#!/usr/bin/env bash
# Runs the Linux folianth-gen and the Windows folianth-gen.exe (under wine)
# on the same inputs and compares what they leave byte for byte: every page,
# the exit status, and the messages on standard output and standard error.
#
#   scripts/compare-windows.sh LINUX_PROGRAM WINDOWS_PROGRAM [ENTRIES]
#
# ENTRIES (default 20000) is the size of the generated Japanese entry list;
# 0 leaves it out. The cases run with the user's language English, and a
# few of them in Japanese as well. The record of the run (".folianth-run") holds the
# program's own identity and the files' time stamps and is compared only for
# being there. Only what Windows writes differently by design is folded
# before the messages are compared: CR LF on the console, and the backslash
# that ends a directory the user named. The pages are never folded.
set -euo pipefail

linux_program=$(realpath "$1")
windows_program=$(realpath "$2")
entries=${3:-20000}
repo=$(cd "$(dirname "$0")/.." && pwd)

wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
export WINEDEBUG=${WINEDEBUG:--all}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/wine
fi
# The wine server and its services, started apart, so that none of them
# holds this script's output open.
"$wine" wineboot </dev/null >/dev/null 2>&1 || true

# ---- the inputs -------------------------------------------------------------

cases=$work/cases
mkdir -p "$cases" "$work/locale"

# make_case NAME: a directory under $cases, with the example skeletons.
make_case() {
  mkdir -p "$cases/$1"
  cp "$repo/examples/index-skel.xml" "$repo/examples/cont-skel2.xml" "$cases/$1/"
}

# A Japanese entry list of `count` entries with the characters whose code
# page 932 mappings differ between tables (wave dash, minus, double vertical
# line, yen, overline, cent), in the encoding `encoding`.
japanese_list() {
  local count=$1 encoding=$2 i
  {
    printf '<?xml version="1.0" encoding="%s"?>\n<list>\n' "$encoding"
    for ((i = 1; i <= count; i++)); do
      printf '<e><title>項目%d</title><arguments>引数〜－‖￥￣￠¢ − ∥ 〜</arguments>' "$i"
      printf '<description>説明 %d: 漢字かなカナ①ⅰ＜＞&amp;&lt;</description>' "$i"
      printf '<seealso>項目%d</seealso></e>\n' $((i % count + 1))
    done
    printf '</list>\n'
  } | if [ "$encoding" = UTF-8 ]; then cat; else iconv -f UTF-8 -t "$encoding" -c; fi
}

cp -r "$repo/examples" "$cases/examples"

for encoding in UTF-8 Shift_JIS EUC-JP; do
  make_case "japanese_${encoding}"
  japanese_list 30 "$encoding" > "$cases/japanese_${encoding}/doc1.xml"
done

# Skeletons declaring the code page the pages are written in.
make_case declared_shift_jis
japanese_list 5 UTF-8 > "$cases/declared_shift_jis/doc1.xml"
printf '<?xml version="1.0" encoding="Shift_JIS"?>\n<html><head><title>索引</title></head><body><BLOCKQUOTE/></body></html>\n' \
  | iconv -f UTF-8 -t SHIFT_JIS > "$cases/declared_shift_jis/index-skel.xml"
printf '<?xml version="1.0" encoding="Shift_JIS"?>\n<html><body><h1><mokuji/></h1><pre><rdescription/></pre><p><link/></p></body></html>\n' \
  > "$cases/declared_shift_jis/cont-skel2.xml"

# Inputs the runs must refuse, each with its message.
bad_case() {
  local name=$1 file=$2 bytes=$3
  make_case "$name"
  cp "$repo/examples/doc1.xml" "$cases/$name/doc1.xml"
  printf "$bytes" > "$cases/$name/$file"
}
bad_case unclosed_tag doc1.xml '<list>\n<e><title>a</title></e>\n'
bad_case undeclared_entity doc1.xml '<list>\n<e><title>&nope;</title></e>\n</list>'
bad_case bare_ampersand doc1.xml '<list>\n<e><title>a & b</title></e>\n</list>'
bad_case shift_jis_bad_trail_byte doc1.xml '<?xml version="1.0" encoding="Shift_JIS"?>\n<list><e><title>\x82\x20</title></e></list>\n'
bad_case code_page_932_undefined doc1.xml '<?xml version="1.0" encoding="Shift_JIS"?>\n<list><e><title>\x85\x40</title></e></list>\n'
bad_case index_skeleton_unclosed index-skel.xml '<html><body><BLOCKQUOTE/></body>\n'
bad_case blockquote_missing index-skel.xml '<html><body></body></html>\n'
bad_case blockquote_twice index-skel.xml '<html><body><BLOCKQUOTE/><BLOCKQUOTE/></body></html>\n'
bad_case content_skeleton_bare_ampersand cont-skel2.xml '<html><body><h1><mokuji/></h1> & </body></html>\n'
bad_case empty_list doc1.xml '<list/>\n'
make_case doc1_missing

if [ "$entries" -gt 0 ]; then
  g++ -std=c++20 -O2 -o "$work/make_input" "$repo/perf/make_input.cpp"
  "$work/make_input" "$cases/list_$entries" "$entries" >/dev/null
fi

# ---- the runs ---------------------------------------------------------------

# run NAME SIDE PROGRAM...: runs in a directory of its own, named in
# Japanese, with the input and output directories named as a user types
# them; leaves status, stdout, stderr and the output directory there.
run() {
  local name=$1 side=$2 language=$3
  shift 3
  local dir="$work/runs/$language/$side/$name/作業"
  mkdir -p "$dir/出力"
  cp -r "$cases/$name" "$dir/入力"
  (cd "$dir" && set +e && env ${language_of[$language/$side]} "$@" 入力 出力 >stdout 2>stderr; echo $? >status)
  echo "$dir"
}

# How each side is told the user's language: the Linux program by its
# locale (LANGUAGE is taken under any locale but C), the Windows one by the
# display language, which wine takes from LC_ALL; wine also converts the
# Japanese folder names by that locale, so it is made here, for wine alone.
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" 2>/dev/null || [ -d "$work/locale/ja_JP.UTF-8" ]
declare -A language_of=(
  [en/linux]="LC_ALL=C.UTF-8 LANGUAGE="
  [en/windows]="LC_ALL=C.UTF-8 LANGUAGE="
  [ja/linux]="LC_ALL=C.UTF-8 LANGUAGE=ja"
  [ja/windows]="LOCPATH=$work/locale LC_ALL=ja_JP.UTF-8 LANGUAGE="
)
# The cases run in Japanese as well: a summary, a refused list, a missing
# file with the system's cause, a skeleton's problem.
japanese_cases=" examples unclosed_tag doc1_missing blockquote_missing empty_list japanese_UTF-8 "

# What Windows writes differently on the console by design, folded away.
fold_console() { sed -e 's/\r$//' -e 's/入力\\/入力\//g' -e 's/出力\\/出力\//g' "$1"; }

# Cases known to differ, and why: the Linux libxml2 converts through the C
# library's iconv (JIS mappings: A1C1 is U+301C WAVE DASH), the Windows one
# through ICU (Microsoft's mappings: U+FF5E FULLWIDTH TILDE), and the two
# converters stop at different bytes of a broken sequence.
declare -A known_difference=(
  [japanese_EUC-JP]="EUC-JP is decoded with different tables"
  [shift_jis_bad_trail_byte]="the converters name different bytes of a broken sequence"
  [code_page_932_undefined]="the converters name different bytes of a broken sequence"
)

failures=0
compared=0
for language in en ja; do
for dir in "$cases"/*/; do
  name=$(basename "$dir")
  if [ "$language" = ja ] && [[ "$japanese_cases" != *" $name "* ]]; then continue; fi
  linux=$(run "$name" linux "$language" "$linux_program")
  windows=$(run "$name" windows "$language" "$wine" "$windows_program")
  problems=()
  cmp -s "$linux/status" "$windows/status" ||
    problems+=("exit status $(cat "$linux/status") on Linux, $(cat "$windows/status") on Windows")
  for stream in stdout stderr; do
    if ! diff <(fold_console "$linux/$stream") <(fold_console "$windows/$stream") >"$work/$stream.diff"; then
      problems+=("$stream differs:")
      problems+=("$(head -n 20 "$work/$stream.diff")")
    fi
  done
  # wine says 0 for a program that crashed; the crash shows on the console.
  if grep -q "Unhandled\|page fault\|err:seh" "$windows/stderr"; then problems+=("the Windows program crashed"); fi
  if ! diff -r -q -x .folianth-run "$linux/出力" "$windows/出力" >"$work/pages.diff"; then
    problems+=("the pages differ:")
    problems+=("$(head -n 20 "$work/pages.diff")")
  fi
  if [ -e "$linux/出力/.folianth-run" ] && [ ! -e "$windows/出力/.folianth-run" ]; then
    problems+=("no record of the run on Windows")
  fi
  pages=$(find "$linux/出力" -type f -name '*.html' | wc -l)
  compared=$((compared + 1))
  if [ -n "${known_difference[$name]:-}" ]; then
    if [ ${#problems[@]} -eq 0 ]; then
      echo "same: $name [$language], known to differ until now (${known_difference[$name]})"
    else
      echo "differs as known: $name [$language] (${known_difference[$name]})"
    fi
  elif [ ${#problems[@]} -eq 0 ]; then
    echo "same: $name [$language] ($pages pages, exit $(cat "$linux/status"))"
  else
    failures=$((failures + 1))
    echo "DIFFERENT: $name [$language]"
    printf '  %s\n' "${problems[@]}"
  fi
done
done

echo "$((compared - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
