# The source packages the Windows builds are made from, sourced by
# scripts/build-windows.sh and scripts/build-windows-app.sh.
#
# The caller sets cache_root (the private apt configuration lives in
# $cache_root/apt) and cache (sources unpack under $cache/src); apt_private
# sets apt_options for fetch_source.

# deb-src lines for the archives of the system's own deb lines, one-line and
# deb822 files alike.
source_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no") {
          n = split(suites, s, " ")
          for (i = 1; i <= n; i++)
            print "deb-src" (signed != "" ? " [signed-by=" signed "]" : "") " " uris " " s[i] " " components
        }
        types = uris = suites = components = signed = enabled = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "") }
      key == "types" { types = $0 } key == "uris" { uris = $0 } key == "suites" { suites = $0 }
      key == "components" { components = $0 } key == "signed-by" { signed = $0 } key == "enabled" { enabled = $0 }
      END { flush() }' "$f"
  done
}

apt_private() {
  local apt=$cache_root/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  apt_options=(
    -o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
    -o "APT::Get::List-Cleanup=0" -o "APT::Sandbox::User=root"
  )
  source_lines > "$apt/sources.list.new"
  if ! cmp -s "$apt/sources.list.new" "$apt/sources.list" || [ -z "$(ls "$apt/lists" | grep -v partial)" ]; then
    mv "$apt/sources.list.new" "$apt/sources.list"
    apt-get "${apt_options[@]}" update -qq
  fi
}

# Unpacks the source package $1 of version $2 under $cache/src; prints its
# directory.
fetch_source() {
  local package=$1 wanted=$2 dir=$cache/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${apt_options[@]}" source -qq "$package=$wanted" >&2)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
