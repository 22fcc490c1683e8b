#!/usr/bin/env bash
# Builds and runs the benchmarks on a private Xvfb, where injected input is harmless.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TAVIX_BUILD_DIR:-build}
bash tools/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target core_bench image_bench match_bench services_bench file_codec_bench windows_bench ocr_words_bench script_bench run_bench recorder_bench editor_bench capture_bench startup_bench wayland_bench gnome_bench
export TAVIX_BENCH_INJECT=1
for bench in core_bench image_bench match_bench services_bench file_codec_bench windows_bench ocr_words_bench script_bench run_bench recorder_bench editor_bench capture_bench startup_bench; do
  env -u DISPLAY bash tools/with-xvfb.sh "$build_dir/bin/$bench" "$@"
done
# The wlroots backend's grabs and pointer on a private headless sway.
bash tools/with-sway.sh "$build_dir/bin/wayland_bench" "$@"
# The GNOME backend on a private headless Mutter, its grab against the X11
# backend's MIT-SHM grab on a private Xvfb in the same run.
env -u DISPLAY bash tools/with-xvfb.sh bash -c \
  'TAVIX_BENCH_X11_DISPLAY=$DISPLAY exec bash tools/with-mutter.sh "$0" "$@"' "$build_dir/bin/gnome_bench" "$@"
