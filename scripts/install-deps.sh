#!/usr/bin/env bash
# Installs the Debian packages that QOR needs to build, run and test, when any
# of them is missing. Nothing else is downloaded.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libsqlite3-dev libsodium-dev libxlsxwriter-dev mdbtools-dev libwmf-dev fp-units-db
  qt6-translations-l10n fonts-dejavu-core xvfb xauth poppler-utils sqlite3 unzip
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installiere fehlende Pakete: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "Fehlende Pakete und keine Root-Rechte: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
