#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the windows need, and
# nothing when all of them are already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libxml2-dev libicu-dev
  # SHA-256 for the record of the last run.
  nettle-dev
  # Qt's CMake files look for xkbcommon; without it configuring warns.
  qt6-base-dev libgl-dev libxkbcommon-dev
  libgtest-dev
  fonts-ipafont-gothic
  # The package test: lintian on the .deb, the desktop entry and the
  # AppStream metainfo checked.
  lintian desktop-file-utils appstream
  # The message catalogues: msgfmt compiles them, xgettext checks them; the
  # locale tests make Japanese locales from the locales package's sources.
  gettext locales
  # The --html5 pages read in a browser behind a web server, and checked.
  chromium tidy python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
