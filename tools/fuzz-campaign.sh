#!/usr/bin/env bash
# A long fuzzing campaign: rounds of `tools/fuzz.sh all SLICE` until the given
# time, every target in turn, each round going on from the corpus the earlier
# rounds grew. The build, corpora, findings and each round's logs stay in
# FOLDER (default /tmp/tavix-fuzz-campaign), outside the repository; the
# repository keeps only the small seeds. At the end, and after each round, it
# prints per target: executions, executions per second, coverage and features
# reached and the rounds with findings (kept in FOLDER/build/fuzz/findings/).
# Usage: bash tools/fuzz-campaign.sh UNTIL [SLICE] [FOLDER]
#   UNTIL: a time `date -d` reads ("10:25 UTC"); SLICE: seconds per target and round (300).
# Runs at the lowest priority: a shared machine's other work goes first.
set -uo pipefail
cd "$(dirname "$0")/.."
until_epoch=$(date -d "${1:?usage: bash tools/fuzz-campaign.sh UNTIL [SLICE] [FOLDER]}" +%s) || exit 2
slice=${2:-300}
folder=$(realpath -m "${3:-/tmp/tavix-fuzz-campaign}")
mkdir -p "$folder/rounds"
export TAVIX_FUZZ_BUILD_DIR=$folder/build
# A build folder configured from another checkout is configured afresh; its
# corpora and findings stay.
if [ -f "$TAVIX_FUZZ_BUILD_DIR/CMakeCache.txt" ] &&
  ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$TAVIX_FUZZ_BUILD_DIR/CMakeCache.txt"; then
  rm -rf "$TAVIX_FUZZ_BUILD_DIR/CMakeCache.txt" "$TAVIX_FUZZ_BUILD_DIR/CMakeFiles"
fi

# Per target over every finished round: executions summed, the speed over the
# time run, and the largest coverage and features reached.
summary() {
  printf '%-20s %12s %8s %6s %6s %s\n' target executions exec/s cov ft findings
  for log in "$folder"/rounds/*/logs/*.log; do
    t=$(basename "$log" .log)
    [ "$t" = build ] && continue
    round=$(basename "$(dirname "$(dirname "$log")")")
    runs=$(grep -oP 'stat::number_of_executed_units: \K\d+' "$log" || echo 0)
    last=$(grep -P '^#\d+\s' "$log" | tail -n 1)
    secs=$(grep -oP 'Done \d+ runs in \K\d+' "$log" || echo 0)
    found=0
    grep -qE '^==[0-9]+==ERROR|runtime error|fuzz check failed|ALARM|out-of-memory' "$log" && found=1
    echo "$t $runs $secs $(grep -oP 'cov: \K\d+' <<<"$last" || echo 0) $(grep -oP 'ft: \K\d+' <<<"$last" || echo 0) $found $round"
  done | awk '{
      runs[$1] += $2; secs[$1] += $3
      if ($4 > cov[$1]) cov[$1] = $4
      if ($5 > ft[$1]) ft[$1] = $5
      if ($6) hits[$1] = hits[$1] " " $7
    } END {
      for (t in runs) printf "%-20s %12d %8d %6d %6d%s\n", t, runs[t], secs[t] ? runs[t] / secs[t] : 0, cov[t], ft[t], hits[t] ? hits[t] : " none"
    }' | sort
}

# A campaign may go on in a folder an earlier one grew: its rounds are kept.
round=$(find "$folder/rounds" -mindepth 1 -maxdepth 1 -type d | wc -l)
while [ "$(date +%s)" -lt "$until_epoch" ]; do
  round=$((round + 1))
  left=$(( (until_epoch - $(date +%s)) * $(nproc) / 12 ))
  this_slice=$(( left < slice ? left : slice ))
  [ "$this_slice" -lt 10 ] && break
  echo "round $round: $this_slice s per target, started $(date -u +%T)"
  dest=$folder/rounds/$(printf '%03d' "$round")
  mkdir -p "$dest"
  rm -rf "$TAVIX_FUZZ_BUILD_DIR/fuzz/logs"
  nice -n 19 bash tools/fuzz.sh all "$this_slice" >"$dest/result.txt" 2>&1
  if [ -d "$TAVIX_FUZZ_BUILD_DIR/fuzz/logs" ]; then
    cp -r "$TAVIX_FUZZ_BUILD_DIR/fuzz/logs" "$dest/"
  else
    tail -n 20 "$dest/result.txt"
    exit 1
  fi
  summary
done
