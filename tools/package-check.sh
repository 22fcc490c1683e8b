#!/usr/bin/env bash
# Builds the Debian packages and checks them as a user's machine meets them:
#  1. lintian (no errors), desktop-file-validate on the menu entry, and the
#     Kubernetes Job read and checked for per-index failure handling;
#  2. a clean Debian 12 root, made by mmdebstrap from this machine's package
#     sources and imported as the image debian:12 (what users pull; no image
#     registry is reachable here);
#  3. the package installed there with apt, as `apt install ./tavix_*.deb` on a
#     user's machine (a missing dependency fails here), then vantor-run
#     --virtual-display on the tour script and on a find-and-click script, and
#     one robot's peak memory and CPU (/usr/bin/time -v);
#  4. the robot image of deploy/Containerfile built on the same base, and four
#     robots run at once on four different scripts, each with its exit code and log.
# Containers run with runc and lowered limits: crun refuses this machine's
# cgroup mode, and raising limits is refused.
# Usage: bash tools/package-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=${1:-${TAVIX_BUILD_DIR:-build}}

bash tools/setup.sh
version=$(sed -n 's/^project(Tavix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -f "$build_dir/CMakeCache.txt" ] ||
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TAVIX_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
rm -f "$build_dir"/tavix*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$build_dir/tavix_${version}_amd64.deb
dev=$build_dir/tavix-dev_${version}_all.deb
echo "package-check: $(basename "$deb") $(stat -c %s "$deb") bytes," \
  "installed $(dpkg-deb -f "$deb" Installed-Size) KiB; $(basename "$dev") $(stat -c %s "$dev") bytes"

# 1. The package's own checks, and the Kubernetes Job's (no cluster is reachable here).
desktop-file-validate packaging/vantor.desktop
/usr/bin/python3 deploy/checks/robots-job-check.py deploy/kubernetes/robots-job.yaml
echo "package-check: deploy/kubernetes/robots-job.yaml: a failing robot fails only its own index"
lintian --fail-on error "$deb" "$dev" 2>/dev/null | sed 's/^/package-check: lintian: /' || {
  echo "package-check: lintian found errors" >&2
  exit 1
}

work=$(mktemp -d /var/tmp/tavix-package-check.XXXXXX)
image=localhost/tavix-robot:check
podman=(podman --runtime runc)
limits=(--ulimit nofile=1024:1024 --ulimit nproc=1000:1000)
cleanup() {
  "${podman[@]}" rmi -f "$image" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# 2. A clean Debian 12 from the machine's own package sources.
sources=/etc/apt/sources.list.d/debian.sources
[ -f "$sources" ] || sources=/etc/apt/sources.list
mmdebstrap --quiet --variant=apt bookworm "$work/base.tar" "$sources"
"${podman[@]}" import --quiet "$work/base.tar" docker.io/library/debian:12 >/dev/null

mkdir "$work/pkg"
cp "$deb" deploy/checks/*.js "$work/pkg/"
cp examples/tour.js "$work/pkg/tour.js"

# 3. Installed with apt into the clean root, as a user installs it.
"${podman[@]}" run --rm "${limits[@]}" -v "$work/pkg:/pkg:ro" docker.io/library/debian:12 sh -euc '
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  start=$(date +%s%N)
  apt-get install -y -qq /pkg/tavix_*_amd64.deb >/dev/null
  cd /tmp
  vantor-run --virtual-display /usr/share/doc/tavix/examples/tour.js
  end=$(date +%s%N)
  echo "package-check: from apt install to the first vantor-run success: $(( (end - start) / 1000000 )) ms"
  vantor-run --virtual-display /pkg/find-and-click.js
  for f in /usr/bin/Vantor /usr/lib/tavix/ocr/tesseract /usr/share/applications/vantor.desktop \
           /usr/share/icons/hicolor/256x256/apps/vantor.png /usr/share/man/man1/vantor-run.1.gz \
           /usr/share/doc/tavix/script-api.md; do
    test -e "$f" || { echo "package-check: $f is missing" >&2; exit 1; }
  done
  apt-get install -y -qq time >/dev/null
  /usr/bin/time -v vantor-run --virtual-display /usr/share/doc/tavix/examples/tour.js \
    2>&1 >/dev/null | sed -n "s/^\t\(Maximum resident set size\|Percent of CPU\|Elapsed\)/package-check: one robot, tour script: \1/p"
'

# 4. The robot image, and four robots at once.
mkdir "$work/context"
cp "$deb" "$work/context/"
"${podman[@]}" build --quiet --pull=never "${limits[@]}" -f deploy/Containerfile -t "$image" \
  "$work/context" >/dev/null
printf 'log.info("robot three");\nthrow new Error("planned failure");\n' >"$work/pkg/fails.js"
printf 'log.info("robot four");\nwhile (true) {}\n' >"$work/pkg/endless.js"
robots=(
  "0|found and clicked at|/pkg/find-and-click.js"
  "0|QR code reads: Hello from Tavix|/pkg/tour.js"
  "1|robot three|/pkg/fails.js"
  "124|robot four|--timeout 2 /pkg/endless.js"
)
pids=()
for i in "${!robots[@]}"; do
  IFS='|' read -r _ _ args <<<"${robots[$i]}"
  # shellcheck disable=SC2086
  "${podman[@]}" run --rm "${limits[@]}" -v "$work/pkg:/pkg:ro" "$image" $args \
    >"$work/robot-$i.out" 2>"$work/robot-$i.err" &
  pids+=($!)
done
failed=0
for i in "${!robots[@]}"; do
  IFS='|' read -r expected_code expected_log args <<<"${robots[$i]}"
  code=0
  wait "${pids[$i]}" || code=$?
  if [ "$code" != "$expected_code" ] || ! grep -qF "$expected_log" "$work/robot-$i.out"; then
    echo "package-check: robot $i ($args) exited $code, expected $expected_code with \"$expected_log\"" >&2
    cat "$work/robot-$i.out" "$work/robot-$i.err" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "package-check: four robots ran at once with their expected exit codes and logs"
echo "package-check: image $(podman --runtime runc image inspect --format '{{.Size}}' "$image") bytes"
