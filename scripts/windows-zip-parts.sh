# What every Windows zip carries beside its programs, and the zip itself;
# sourced by scripts/windows-zip.sh and scripts/windows-app-zip.sh.

# Copies $1 to $2 with Windows line ends.
unix2dos_copy() { sed 's/\r*$/\r/' "$1" > "$2"; }

# Puts into $1 (the zip's folder) the README, the copyright of the build in
# $2, the licences given after them in one THIRD-PARTY-LICENSES.txt, and the
# examples.
add_documents() {
  local dir=$1 build_dir=$2 repo licences licence
  shift 2
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  licences=$(mktemp)
  unix2dos_copy "$repo/README.md" "$dir/README.txt"
  unix2dos_copy "$build_dir/packaging/copyright" "$dir/LICENSE.txt"
  for licence in "$@"; do
    {
      echo "==== $(basename "$licence" .txt) ===="
      cat "$licence"
      echo
    } >> "$licences"
  done
  unix2dos_copy "$licences" "$dir/THIRD-PARTY-LICENSES.txt"
  rm -f "$licences"
  # The examples are inputs: they go as they are.
  mkdir -p "$dir/examples"
  cp "$repo/examples/"*.xml "$dir/examples/"
}

# Zips the folder $2 of $1 into $3/$2.zip and prints the zip's path.
zip_folder() {
  local stage=$1 name=$2 build_dir=$3
  rm -f "$build_dir/$name.zip"
  (cd "$stage" && zip -q -r -X "$build_dir/$name.zip" "$name")
  echo "$build_dir/$name.zip"
}
