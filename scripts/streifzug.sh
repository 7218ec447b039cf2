#!/bin/bash
# The long walk through every window in the checking build: runs the walk of
# tests/app/tst_streifzug again and again with fresh seeds for a set time and
# keeps the report of every finding (seed, window, the steps before it, the
# sanitizer's report, the command line that replays it) in
# <build>/streifzug-funde/, with the whole output of that run beside it.
# Builds the checking build first when it is missing. Steps meet failures
# (a held database, a full disk) unless QOR_STREIFZUG_FEHLER=0 is set; with
# them another program writes rows behind the open windows between steps,
# unless QOR_STREIFZUG_ANDERES_PROGRAMM=0 is set. A refusal of a write
# ("… von einem anderen Programm …", 3167 or 3197) that no write of the other
# program since the window was shown explains is a finding: without the
# other program, every refusal is one.
#   scripts/streifzug.sh [minutes] [steps per window] [window filter]
# e.g. scripts/streifzug.sh 30, or scripts/streifzug.sh 10 300 Rückmeldungen
# At the end it lists every question the walks answered, with the other
# program's changes that met it while it waited ("-": none yet), in
# <build>/streifzug-funde/fragen.txt.
# QOR_STREIFZUG_BUILD names another build folder (default build-asan). A walk
# of every window takes longer in the checking build than QtTest's five
# minutes for one test function: the limit is raised to two hours.
set -u
cd "$(dirname "$0")/.." || exit 1
minuten=${1:-30}
schritte=${2:-120}
filter=${3:-}
build=${QOR_STREIFZUG_BUILD:-build-asan}
if [ ! -x "$build/app_tst_streifzug" ]; then
  cmake -S . -B "$build" -G Ninja -DQOR_SANITIZE=ON && nice cmake --build "$build" -j3 || exit 1
fi
aus=$build/streifzug-funde
mkdir -p "$aus"
ende=$(( $(date +%s) + minuten * 60 ))
laeufe=0
funde=0
while [ "$(date +%s)" -lt "$ende" ]; do
  saat=$(( (RANDOM << 30) | (RANDOM << 15) | RANDOM ))
  ausgabe=$aus/ausgabe-$saat.txt
  env QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=7200000 QOR_TEST_SOURCE_DIR="$PWD" QOR_BUILD_DIR="$PWD/$build" \
      XDG_CONFIG_HOME="$PWD/$build/testeinstellungen" QOR_STREIFZUG_FEHLER="${QOR_STREIFZUG_FEHLER:-1}" \
      QOR_STREIFZUG_ANDERES_PROGRAMM="${QOR_STREIFZUG_ANDERES_PROGRAMM:-1}" \
      LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0" \
      QOR_STREIFZUG_SAAT=$saat QOR_STREIFZUG_SCHRITTE="$schritte" QOR_STREIFZUG_FUNDE="$aus" \
      ${filter:+QOR_STREIFZUG_FENSTER="$filter"} \
      "$build/app_tst_streifzug" streifzug > "$ausgabe" 2>&1
  rc=$?
  laeufe=$((laeufe + 1))
  tail -n 1 "$ausgabe"
  grep '^Frage: ' "$ausgabe" >> "$aus/fragen-roh.txt"
  if [ $rc -eq 0 ]; then
    rm -f "$ausgabe"
  else
    funde=$((funde + 1))
    echo "Saat $saat: Fund, Berichte $aus/$saat-*.txt, Ausgabe $ausgabe"
  fi
done
# Each question once, with every change that met it over all runs.
if [ -f "$aus/fragen-roh.txt" ]; then
  awk -F ' [|] ' '{ sub(/^Frage: /, "", $1); k = $1 " | " $2; f[k] = 1; n = split($3, a, ",")
                    for (i = 1; i <= n; i++) if (a[i] != "-" && !((k, a[i]) in s)) { s[k, a[i]] = 1; l[k] = l[k] (l[k] == "" ? "" : ",") a[i] } }
       END { for (k in f) print k " | " (l[k] == "" ? "-" : l[k]) }' \
      "$aus/fragen-roh.txt" | sort > "$aus/fragen.txt"
  echo "Fragen: $(wc -l < "$aus/fragen.txt"), davon ohne Änderung eines anderen Programms: $(grep -c ' | -$' "$aus/fragen.txt")"
fi
echo "Streifzug: $laeufe Läufe in $minuten Minuten, $funde mit Fund; Berichte in $aus"
