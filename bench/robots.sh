#!/usr/bin/env bash
# How many robots one machine runs at once before the time per script doubles:
# N containers of the robot image run the same script at once, for N = 1, 2, 4,
# ...; prints the median wall time per script for each N against N = 1's.
# N = 1 takes the median of several rounds (one container's time varies most);
# a larger N takes it over its N robots. Any robot that does not exit 0 stops
# the benchmark with its exit code and log: a failing script is not a time.
# Needs the image of deploy/Containerfile (tools/package-check.sh builds one;
# pass its name) and a script that does a robot's usual work (bench/robot_work.js).
# Usage: bash bench/robots.sh IMAGE SCRIPT [MAX_N] [ROUNDS_AT_1]
set -euo pipefail
image=$1
script=$(realpath "$2")
max=${3:-32}
rounds_at_one=${4:-3}
[ "$rounds_at_one" -ge 3 ] || { echo "robots: at least 3 rounds at N = 1" >&2; exit 2; }
podman=(podman --runtime runc)
limits=(--ulimit nofile=1024:1024 --ulimit nproc=1000:1000)
folder=$(dirname "$script")
name=$(basename "$script")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs N robots at once; appends each one's wall time in ms to the file $2.
# Fails, showing the robot's log, when one exits other than 0.
one_round() {
  local n=$1 times=$2 i pids=() failed=0 code
  for ((i = 0; i < n; i++)); do
    (
      start=$(date +%s%N)
      code=0
      "${podman[@]}" run --rm "${limits[@]}" -v "$folder:/bench:ro" "$image" "/bench/$name" \
        >"$work/robot-$i.log" 2>&1 || code=$?
      echo "$code" >"$work/robot-$i.code"
      echo $((($(date +%s%N) - start) / 1000000)) >>"$times"
    ) &
    pids+=($!)
  done
  wait "${pids[@]}"
  for ((i = 0; i < n; i++)); do
    code=$(cat "$work/robot-$i.code")
    if [ "$code" != 0 ]; then
      echo "robots: robot $i of $n exited $code running $name:" >&2
      tail -n 20 "$work/robot-$i.log" >&2
      failed=1
    fi
  done
  return "$failed"
}

median() {
  sort -n "$1" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

: >"$work/times-1"
for ((r = 0; r < rounds_at_one; r++)); do
  one_round 1 "$work/times-1" || exit 1
done
base=$(median "$work/times-1")
echo "robots=1 rounds=$rounds_at_one median_ms=$base samples_ms=$(sort -n "$work/times-1" | paste -sd,)"
n=2
while [ "$n" -le "$max" ]; do
  : >"$work/times-$n"
  one_round "$n" "$work/times-$n" || exit 1
  median=$(median "$work/times-$n")
  echo "robots=$n median_ms=$median ratio=$(awk -v m="$median" -v b="$base" 'BEGIN { printf "%.2f", m / b }')"
  awk -v m="$median" -v b="$base" 'BEGIN { exit !(m >= 2 * b) }' && break
  n=$((n * 2))
done
