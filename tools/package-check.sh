#!/usr/bin/env bash
# Builds the Debian packages and checks them as a user's machine meets them:
#  1. lintian (no errors), desktop-file-validate on the menu entry, and the
#     Kubernetes Job read and checked for per-index failure handling;
#  2. a clean Debian 12 root, made by mmdebstrap from this machine's package
#     sources and imported as the image debian:12 (what users pull; no image
#     registry is reachable here);
#  3. the package installed there with apt, as `apt install ./tavix_*.deb` on a
#     user's machine (a missing dependency fails here), then vantor-run
#     --virtual-display on the tour script, a find-and-click script and a script
#     that reads text through the installed OCR; the studio started on a display
#     of xvfb-run; the demos run on their prepared folder; the -dev package's
#     example compiled with gcc and pkg-config and run; and one robot's peak
#     memory and CPU (/usr/bin/time -v);
#  4. the robot image of deploy/Containerfile built on the same base, and four
#     robots run at once on four different scripts, each with its exit code and
#     log, beside a fifth started without a script, which must be refused.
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
# Overridden tags are listed too (O:), without the overrides' comments.
lintian --fail-on error --show-overrides "$deb" "$dev" 2>/dev/null |
  sed '/^N: /d; s/^/package-check: lintian: /' || {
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
cp "$deb" "$dev" deploy/checks/*.js "$work/pkg/"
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
  vantor-run --virtual-display /pkg/read-text.js
  for f in /usr/bin/Vantor /usr/lib/tavix/ocr/tesseract /usr/share/applications/vantor.desktop \
           /usr/share/icons/hicolor/256x256/apps/vantor.png /usr/share/man/man1/vantor-run.1.gz \
           /usr/share/doc/tavix/script-api.md /usr/share/lintian/overrides/tavix; do
    test -e "$f" || { echo "package-check: $f is missing" >&2; exit 1; }
  done
  # A display as xvfb-run gives it, but kept from resetting when its last
  # client leaves: the engine looks at a display before it connects for good,
  # and a connection made while the server resets fails.
  xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; }
  # The studio still runs after a few seconds on a display of its own (a
  # failed start ends it earlier than timeout does).
  code=0
  xvfb timeout 8 Vantor >/tmp/vantor.log 2>&1 || code=$?
  [ "$code" = 124 ] || { cat /tmp/vantor.log >&2; echo "package-check: Vantor ended with $code" >&2; exit 1; }
  echo "package-check: Vantor was still running after 8 s on xvfb-run"
  # The demos that need neither a desk nor a click on a message box, on the
  # folder their script prepares.
  xvfb /usr/lib/tavix/prepare-apitest --run --only imagedemo sqlitedemo filedemo utilsdemo \
    >/tmp/demos.log 2>&1 || { cat /tmp/demos.log >&2; echo "package-check: the demos failed" >&2; exit 1; }
  echo "package-check: prepare-apitest ran imagedemo sqlitedemo filedemo utilsdemo"
  # A program of a user, built against the -dev package.
  apt-get install -y -qq /pkg/tavix-dev_*_all.deb gcc libc6-dev pkg-config time >/dev/null
  gcc -o /tmp/hello_api /usr/share/doc/tavix/examples/hello_api.c $(pkg-config --cflags --libs tavix)
  xvfb /tmp/hello_api /tmp/hello_api.png >/tmp/hello_api.out
  grep -q "^Welcome to use Tavix api" /tmp/hello_api.out && grep -q "^screenshot saved to" /tmp/hello_api.out ||
    { cat /tmp/hello_api.out >&2; echo "package-check: hello_api did not run" >&2; exit 1; }
  echo "package-check: examples/hello_api.c built against tavix-dev and ran: $(grep -c . /tmp/hello_api.out) lines"
  # Measured on a run that succeeds: a failing one would be quick and small.
  /usr/bin/time -v -o /tmp/time.txt vantor-run --virtual-display /usr/share/doc/tavix/examples/tour.js \
    >/tmp/tour.out 2>&1 || { cat /tmp/tour.out /tmp/time.txt >&2; echo "package-check: the measured run failed" >&2; exit 1; }
  sed -n "s/^\t\(Maximum resident set size\|Percent of CPU\|Elapsed\)/package-check: one robot, tour script: \1/p" /tmp/time.txt
'

# 4. The robot image, and four robots at once.
mkdir "$work/context"
cp "$deb" "$work/context/"
"${podman[@]}" build --quiet --pull=never "${limits[@]}" -f deploy/Containerfile -t "$image" \
  "$work/context" >/dev/null
printf 'log.info("robot three");\nthrow new Error("planned failure");\n' >"$work/pkg/fails.js"
printf 'log.info("robot four under " + app.run("cat", ["/proc/1/comm"]).stdout.trim());\nwhile (true) {}\n' \
  >"$work/pkg/endless.js"
# The last one is started as `podman run IMAGE`, without a script or -i.
robots=(
  "0|found and clicked at|/pkg/find-and-click.js"
  "0|QR code reads: Hello from Tavix|/pkg/tour.js"
  "1|robot three|/pkg/fails.js"
  "124|robot four under tini|--timeout 2 /pkg/endless.js"
  "2|no script on standard input|"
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
  if [ "$code" != "$expected_code" ] || ! grep -qF "$expected_log" "$work/robot-$i.out" "$work/robot-$i.err"; then
    echo "package-check: robot $i ($args) exited $code, expected $expected_code with \"$expected_log\"" >&2
    cat "$work/robot-$i.out" "$work/robot-$i.err" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "package-check: ${#robots[@]} robots ran at once (four scripts, one without a script)" \
  "with their expected exit codes and logs"

# A pod of the Kubernetes Job as the kubelet starts it: the Job's command and
# script on the image, a completion index and the scripts folder.
mkdir "$work/job-scripts"
printf 'log.info("index zero");\n' >"$work/job-scripts/a.js"
printf 'log.info("index one under " + app.run("cat", ["/proc/1/comm"]).stdout.trim());\n' \
  >"$work/job-scripts/b.js"
/usr/bin/python3 deploy/checks/robots-job-check.py --write-command \
  deploy/kubernetes/robots-job.yaml "$work/job-command" "$work/job-args"
code=0
"${podman[@]}" run --rm "${limits[@]}" -e JOB_COMPLETION_INDEX=1 -v "$work/job-scripts:/scripts:ro" \
  --entrypoint "$(cat "$work/job-command")" "$image" "$(cat "$work/job-args")" \
  >"$work/job.out" 2>&1 || code=$?
if [ "$code" != 0 ] || ! grep -q '"text":"index one under tini"' "$work/job.out"; then
  cat "$work/job.out" >&2
  echo "package-check: the Job's pod for index 1 exited $code without running b.js under tini" >&2
  exit 1
fi
echo "package-check: the Job's pod for index 1 ran the second script under tini, JSON lines"
echo "package-check: image $(podman --runtime runc image inspect --format '{{.Size}}' "$image") bytes"
