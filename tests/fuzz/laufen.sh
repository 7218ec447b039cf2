#!/bin/bash
# Runs one fuzz target for a set time, starting it again after a crash or a
# run that took too long (the target ends itself with SIGALRM); the input of
# each crash is kept as <aus>/absturz-N, that of each slow run as
# <aus>/langsam-N.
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
    if [ $rc -eq 142 ]; then art=langsam; else art=absturz; fi
    mv "$aus/aktuell" "$aus/$art-$n"
    echo "Fund $n ($art, Code $rc): $aus/$art-$n" | tee -a "$aus/bericht.txt"
  elif [ $rc -ne 0 ]; then
    echo "Ende mit Code $rc" | tee -a "$aus/bericht.txt"; break
  fi
done
