#!/bin/bash
# Runs one fuzz target for a set time, starting it again after a crash; the
# input of each crash is kept as <aus>/absturz-N.
#   tests/fuzz/laufen.sh <build-dir> <target> <seconds> [seed files or folders...]
# e.g. tests/fuzz/laufen.sh build fuzz_jet 600 tests/exchange/fixtures/fremd
set -u
build=$1 ziel=$2 sekunden=$3
shift 3
aus=fuzz-ergebnis/$ziel
mkdir -p "$aus"
ende=$(( $(date +%s) + sekunden ))
n=0
while [ "$(date +%s)" -lt "$ende" ]; do
  rest=$(( ende - $(date +%s) ))
  "$build/$ziel" --sekunden "$rest" --aus "$aus" --zufall $((RANDOM * 32768 + RANDOM)) "$@" >> "$aus/bericht.txt" 2>> "$aus/stderr.txt"
  rc=$?
  if [ -f "$aus/aktuell" ]; then
    n=$((n + 1))
    mv "$aus/aktuell" "$aus/absturz-$n"
    echo "Absturz $n (Code $rc): $aus/absturz-$n" | tee -a "$aus/bericht.txt"
  elif [ $rc -ne 0 ]; then
    echo "Ende mit Code $rc" | tee -a "$aus/bericht.txt"; break
  fi
done
