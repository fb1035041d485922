#!/usr/bin/env bash
# html5_pages_check.sh SOURCE_DIR GENERATOR_PROGRAM
#
# The example manual written with --html5 and without, served as most web
# hosts serve pages (every .html labelled "text/html; charset=utf-8" in the
# HTTP header), read by headless Chromium and checked by tidy: --html5 pages
# render in standards mode, each entry page has its own title, and the
# Japanese text reads right under the host's label; the pages without the
# option are the generator's own (no doctype, Shift_JIS). Exits 77 (skipped)
# without chromium, tidy or python3.
set -uo pipefail
source=$1
generator=$2
for tool in chromium tidy python3; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed: the pages were not checked in a browser"; exit 77; }
done

stage=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2> /dev/null
  rm -rf "$stage"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$generator" -q --html5 "$source/examples" "$stage/html5" || { echo "FAIL: folianth-gen --html5 failed" >&2; exit 1; }
"$generator" -q "$source/examples" "$stage/classic" || { echo "FAIL: folianth-gen failed" >&2; exit 1; }

# What a script in a page of the same origin reads of each page.
cat > "$stage/probe.html" << 'PROBE'
<!DOCTYPE html>
<html><head><meta charset="UTF-8"><title>probe</title></head><body><pre id="result"></pre>
<script>
const pages = ["html5/index.html", "html5/a001.html", "html5/a002.html", "classic/a001.html"];
const lines = [];
function next(i) {
  if (i === pages.length) { document.getElementById("result").textContent = lines.join("\n"); return; }
  const frame = document.createElement("iframe");
  frame.onload = () => {
    const d = frame.contentDocument;
    const h2 = d.querySelector("h2");
    lines.push("@@" + [pages[i], d.compatMode, d.characterSet, d.title, h2 ? h2.textContent : ""].join("|"));
    next(i + 1);
  };
  frame.src = pages[i];
  document.body.appendChild(frame);
}
next(0);
</script></body></html>
PROBE

cat > "$stage/serve.py" << 'SERVE'
import http.server, sys
class Labelled(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        return "text/html; charset=utf-8" if str(path).endswith(".html") else super().guess_type(path)
    def log_message(self, *args):
        pass
httpd = http.server.HTTPServer(("127.0.0.1", 0), Labelled)
print(httpd.server_address[1], flush=True)
httpd.serve_forever()
SERVE
cd "$stage" || exit 1
python3 serve.py > port 2> /dev/null &
server=$!
for _ in $(seq 100); do [ -s port ] && break; sleep 0.1; done
port=$(cat port)
[ -n "$port" ] || { echo "FAIL: the local web server did not start" >&2; exit 1; }

dom=$(timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$stage/profile" \
        --virtual-time-budget=10000 --dump-dom "http://127.0.0.1:$port/probe.html" 2> /dev/null)
result=$(grep -o '@@[^@<]*' <<< "$dom" | sed 's/^@@//')
expect() { grep -qxF "$1" <<< "$result" || fail "chromium read \"${1%%|*}\" otherwise: $(grep -F "${1%%|*}" <<< "$result")"; }
expect "html5/index.html|CSS1Compat|UTF-8|リファレンス マニュアル|"
expect "html5/a001.html|CSS1Compat|UTF-8|open-file — リファレンス マニュアル|引数"
expect "html5/a002.html|CSS1Compat|UTF-8|close-file — リファレンス マニュアル|引数"
# Without the option the page is the generator's own: quirks mode, and the
# host's label turns its Shift_JIS into mojibake.
line=$(grep -F "classic/a001.html|" <<< "$result")
[[ "$line" == "classic/a001.html|BackCompat|UTF-8|"* ]] || fail "the page without --html5 read as: $line"
[[ "$line" == *"|引数" ]] && fail "the Shift_JIS page read right under a UTF-8 label: $line"

for page in html5/*.html; do
  complaints=$(tidy -q -e "$page" 2>&1) || fail "tidy on $page: $complaints"
done

[ "$failures" -eq 0 ] || exit 1
echo "--html5 pages: standards mode, their own titles, UTF-8 under a host's label, tidy clean"
