#!/usr/bin/env bash
# How many robots one machine runs at once before the time per script doubles:
# N containers of the robot image run the same script at once, for N = 1, 2, 4,
# ...; prints the median wall time per script against N = 1's.
# Needs the image of deploy/Containerfile (tools/package-check.sh builds one;
# pass its name) and a script that does a robot's usual work.
# Usage: bash bench/robots.sh IMAGE SCRIPT [MAX_N]
set -euo pipefail
image=$1
script=$(realpath "$2")
max=${3:-32}
podman=(podman --runtime runc)
limits=(--ulimit nofile=1024:1024 --ulimit nproc=1000:1000)
folder=$(dirname "$script")
name=$(basename "$script")

one_round() {
  local n=$1 pids=() i
  local times
  times=$(mktemp)
  for ((i = 0; i < n; i++)); do
    (
      start=$(date +%s%N)
      "${podman[@]}" run --rm "${limits[@]}" -v "$folder:/bench:ro" "$image" "/bench/$name" \
        >/dev/null 2>&1
      echo $((($(date +%s%N) - start) / 1000000)) >>"$times"
    ) &
    pids+=($!)
  done
  wait "${pids[@]}"
  sort -n "$times" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
  rm -f "$times"
}

base=$(one_round 1)
echo "robots=1 median_ms=$base"
n=2
while [ "$n" -le "$max" ]; do
  median=$(one_round "$n")
  echo "robots=$n median_ms=$median ratio=$(awk -v m="$median" -v b="$base" 'BEGIN { printf "%.2f", m / b }')"
  awk -v m="$median" -v b="$base" 'BEGIN { exit !(m >= 2 * b) }' && break
  n=$((n * 2))
done
