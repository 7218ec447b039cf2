#!/bin/bash
# Runs one fuzz target for a set time. A run that takes too much processor
# time ends the target (SIGALRM; the target counts processor time, not the
# clock, so that a busy machine finds nothing slow that a quiet one reads
# in time), and so does a crash; the input of that run is kept once,
# as <aus>/langsam-N or <aus>/absturz-N, and the target starts again for the
# time left. A kept input is left out of the seeds of every later start (the
# target skips seeds whose bytes a kept finding has), so a slow or crashing
# seed file is found once and the run goes on past it. The target's summary
# of its last start and the runner's own close the run.
#   tests/fuzz/laufen.sh <build-dir> <target> <seconds> [seed files or folders...]
# e.g. tests/fuzz/laufen.sh build fuzz_jet 600 tests/exchange/fixtures/fremd
set -u
build=$1 ziel=$2 sekunden=$3
shift 3
aus=fuzz-ergebnis/$ziel
mkdir -p "$aus"
ende=$(( $(date +%s) + sekunden ))
# Findings of earlier runs into the same folder keep their numbers.
n=$(find "$aus" -maxdepth 1 -regextype posix-extended -regex '.*/(absturz|langsam)-[0-9]+' | sed 's/.*-//' | sort -n | tail -1)
n=${n:-0}
starts=0 abstuerze=0 langsame=0 abschluss=nein
while :; do
  rest=$(( ende - $(date +%s) ))
  [ "$rest" -gt 0 ] || break
  starts=$((starts + 1))
  rm -f "$aus/aktuell"
  # In the background and waited for: the shell does not report the end by
  # the alarm on the terminal ("Alarm clock").
  "$build/$ziel" --sekunden "$rest" --aus "$aus" --zufall $((RANDOM * 32768 + RANDOM)) "$@" > "$aus/letzter.txt" 2>> "$aus/stderr.txt" &
  wait $! 2>/dev/null
  rc=$?
  cat "$aus/letzter.txt" >> "$aus/bericht.txt"
  if [ -f "$aus/aktuell" ]; then
    n=$((n + 1))
    if [ $rc -eq 142 ]; then art=langsam; langsame=$((langsame + 1)); else art=absturz; abstuerze=$((abstuerze + 1)); fi
    mv "$aus/aktuell" "$aus/$art-$n"
    echo "Fund $n ($art, Code $rc): $aus/$art-$n" | tee -a "$aus/bericht.txt"
  elif [ $rc -ne 0 ]; then
    echo "Ende mit Code $rc" | tee -a "$aus/bericht.txt"; break
  else
    # The target ran to the end of its time and wrote its summary.
    cat "$aus/letzter.txt"
    abschluss=ja
    break
  fi
done
rm -f "$aus/letzter.txt"
zeile="$ziel: $starts Starts in $sekunden s, $((abstuerze + langsame)) Funde ($abstuerze Abstürze, $langsame langsam)"
[ "$abschluss" = ja ] || zeile="$zeile; der letzte Start endete mit einem Fund"
echo "$zeile; Bericht und Funde in $aus" | tee -a "$aus/bericht.txt"
