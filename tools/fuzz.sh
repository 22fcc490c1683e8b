#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang-14, AddressSanitizer and UBSan) in
# their own build folder, writes their seed corpora afresh and runs one target, or
# all of them (as many at once as there are processors), for SECONDS each on its seeds plus what earlier runs
# found (kept in <build>/fuzz/corpus/<target>). Exits non-zero when any target finds a
# crash, a hang, a leak, an allocation beyond the limit or a broken check; the input
# that did it is kept in <build>/fuzz/findings/<target>/ and the log in
# <build>/fuzz/logs/<target>.log. Replay one input: <build>/bin/<target>_fuzz FILE
# (TAVIX_FUZZ_LOG=1 shows the code's log lines).
# Usage: bash tools/fuzz.sh [TARGET|all] [SECONDS]        (default: all 60)
# TAVIX_FUZZ_BUILD_DIR chooses the build folder (build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
which=${1:-all}
seconds=${2:-60}
build_dir=$(realpath -m "${TAVIX_FUZZ_BUILD_DIR:-build-fuzz}")

# Each target with the longest input it is given (long enough to reach the result
# arrays' limits where a format has them) and its dictionary, if any.
declare -A max_len=(
  [byte_texts]=40000 [cipher_texts]=24000 [picture_bytes]=8192 [picture_data_url]=12000
  [qr_decode]=8192 [zip_unpack]=16384 [script_encoding]=4096 [editor_script_text]=16384
  [recording_script]=8192 [module_name]=1024 [key_combination]=256 [typed_text]=4096
)
declare -A dictionary=(
  [picture_bytes]=pictures [picture_data_url]=data_url [qr_decode]=pictures [zip_unpack]=zip
  [script_encoding]=script_encoding [editor_script_text]=data_url [recording_script]=recording
  [module_name]=module_name [key_combination]=key_combination
)
all=(byte_texts cipher_texts picture_bytes picture_data_url qr_decode zip_unpack
     script_encoding editor_script_text recording_script module_name)
# The typing vocabulary's parsers, once their sources are in the tree.
[ -f engine/core/key_combination.cpp ] && all+=(key_combination)
[ -f platform/common/typing.cpp ] && all+=(typed_text)

if [ "$which" = all ]; then
  targets=("${all[@]}")
elif [[ " ${all[*]} " == *" $which "* ]]; then
  targets=("$which")
else
  echo "usage: bash tools/fuzz.sh [TARGET|all] [SECONDS]; targets: ${all[*]}" >&2
  exit 2
fi

bash tools/setup.sh clang-14 libfuzzer-14-dev libclang-rt-14-dev
started=$(date +%s)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # A fresh build folder or clone reuses what another one compiled: paths under the
  # base folder are hashed as relative ones, and the build folder is left out of the
  # hash, which ccache puts in for any -g (the line tables) by default.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTAVIX_FUZZ=ON \
  -DTAVIX_BUILD_TESTS=OFF -DTAVIX_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
work=$build_dir/fuzz
mkdir -p "$work/logs"
cmake --build "$build_dir" -j"$(nproc)" --target tavix_fuzz_seeds "${targets[@]/%/_fuzz}" \
  >"$work/logs/build.log" 2>&1 || { tail -n 40 "$work/logs/build.log"; exit 1; }
rm -rf "$work/seeds"
"$build_dir/bin/tavix_fuzz_seeds" "$work/seeds"
built=$(date +%s)

export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=0:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}

# One target's run; its summary line goes to <work>/results/<target>.
fuzz_one() {
  local t=$1 log=$work/logs/$1.log result=ok
  mkdir -p "$work/corpus/$t" "$work/findings/$t" "$work/seeds/$t"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=600
                 -max_len="${max_len[$t]}" -print_final_stats=1 -artifact_prefix="$work/findings/$t/")
  [ -n "${dictionary[$t]:-}" ] && options+=(-dict="$root/tests/fuzz/dictionaries/${dictionary[$t]}.dict")
  "$build_dir/bin/${t}_fuzz" "${options[@]}" "$work/corpus/$t" "$work/seeds/$t" >"$log" 2>&1 ||
    result="FOUND (see $log)"
  local runs speed last cov ft
  runs=$(grep -oP 'stat::number_of_executed_units: \K\d+' "$log" || echo -)
  speed=$(grep -oP 'stat::average_exec_per_sec: +\K\d+' "$log" || echo -)
  last=$(grep -P '^#\d+\s' "$log" | tail -n 1)
  cov=$(grep -oP 'cov: \K\d+' <<<"$last" || echo -)
  ft=$(grep -oP 'ft: \K\d+' <<<"$last" || echo -)
  {
    printf '%-20s %10s %8s %6s %6s %s\n' "$t" "$runs" "$speed" "$cov" "$ft" "$result"
    [ "$result" = ok ] || grep -m 3 -E 'ERROR|runtime error|fuzz check failed|SUMMARY' "$log" | sed 's/^/    /' || true
  } >"$work/results/$t"
}

# As many targets at once as there are processors (TAVIX_FUZZ_JOBS to choose).
jobs=${TAVIX_FUZZ_JOBS:-$(nproc)}
rm -rf "$work/results"
mkdir -p "$work/results"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$t" &
done
wait
status=0
printf '%-20s %10s %8s %6s %6s %s\n' target executions exec/s cov ft result
for t in "${targets[@]}"; do
  cat "$work/results/$t"
  grep -q ' ok$' "$work/results/$t" || status=1
done
echo "built in $((built - started)) s, fuzzed in $(($(date +%s) - built)) s"
exit $status
