#!/usr/bin/env bash
# Installs the Debian packages that QOR needs, when any of them is missing.
# Nothing else is downloaded.
#
#   install-deps.sh run    what building and running the program needs (make run)
#   install-deps.sh test   that, and what the tests need besides (make test)
#
# Every package the program or its libraries load at run time is named here,
# even when another package happens to pull it in.
set -euo pipefail

# Building the program, and its handbook QOR.PDF: the build renders a printed
# order sheet to a picture with pdftoppm (poppler-utils).
build_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libsqlite3-dev libsodium-dev libxlsxwriter-dev mdbtools-dev libwmf-dev
  poppler-utils
)
# Loaded when the program runs: the libraries, Qt's plugins and translations,
# the fonts of the windows and of printing (Liberation Sans and its Narrow
# face), the Type 1 fonts and font map that libwmf needs to convert
# metafiles, xdg-open for opening documents with the desktop's programs, and
# a small PDF viewer (MuPDF, registered for PDF files) so that "Hilfe" opens
# the handbook QOR.PDF on a machine without a desktop of its own.
run_packages=(
  libqt6widgets6 libqt6gui6 libqt6printsupport6 libqt6svg6 libqt6dbus6 qt6-qpa-plugins
  libsqlite3-0 libsodium23 libxlsxwriter4 libmdb3 libwmf-0.2-7
  qt6-translations-l10n fonts-dejavu-core fonts-liberation fonts-urw-base35 xdg-utils mupdf
)
# Only the tests: QtTest, a headless X server with a window manager (window
# frames, placement and focus as on a desktop) with xprop (x11-utils) to read
# what a window tells the window manager and libxcb to ask it to close a
# window as its close box does, PDF readers (poppler-utils,
# already among the build packages) and workbook readers,
# the sqlite3 shell, gzip for packed fixtures, and a real Jet file (the ODBC
# examples of fp-units-db).
test_packages=(
  libqt6test6 xvfb xauth openbox x11-utils libxcb1-dev sqlite3 unzip gzip fp-units-db
)

mode=${1:-test}
case "$mode" in
  run)  packages=("${build_packages[@]}" "${run_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "Aufruf: $0 [run|test]" >&2; exit 2 ;;
esac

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
