#!/usr/bin/env bash
# Runs the tests on a busy machine: one busy loop per processor runs beside
# them for the whole time, as other work would. Tests that wait for a fixed
# time instead of their event, or a walk that follows the clock, fail here.
#
#   scripts/unter-last.sh [runs] [command ...]
#
# runs: how often the command runs in a row (default 1); the first run that
# fails ends the script with its exit code. command: default "make test";
# for the checking build, e.g.
#   scripts/unter-last.sh 1 bash -c 'cd build-asan && ctest -j8 --output-on-failure'
# The busy loops end with the script, however it ends.
set -u
cd "$(dirname "$0")/.." || exit 1

laeufe=${1:-1}
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then set -- make test; fi

schleifen=()
aufhoeren() {
  for pid in "${schleifen[@]}"; do kill "$pid" 2>/dev/null; done
  wait "${schleifen[@]}" 2>/dev/null
  schleifen=()
}
trap aufhoeren EXIT
trap 'aufhoeren; exit 130' INT
trap 'aufhoeren; exit 143' TERM

prozessoren=$(nproc)
for _ in $(seq 1 "$prozessoren"); do
  # A loop of the shell itself: no program to start, all the time on a processor.
  ( trap - INT TERM; while :; do :; done ) &
  schleifen+=("$!")
done
echo "unter-last: $prozessoren Schleifen laufen nebenher (Last jetzt: $(cut -d' ' -f1-3 /proc/loadavg))"

for lauf in $(seq 1 "$laeufe"); do
  echo "unter-last: Lauf $lauf von $laeufe: $*"
  beginn=$(date +%s)
  "$@"
  rc=$?
  echo "unter-last: Lauf $lauf endete mit $rc nach $(( $(date +%s) - beginn )) s (Last: $(cut -d' ' -f1-3 /proc/loadavg))"
  [ $rc -ne 0 ] && exit $rc
done
echo "unter-last: alle $laeufe Läufe grün"
