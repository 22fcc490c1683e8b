#!/usr/bin/env bash
# with-sway.sh [--xwayland] COMMAND...
# Runs COMMAND against a private headless sway (one 1920x1080 output, no input
# devices, software rendering) that lives as long as the command. sway refuses
# to run as root: under root it runs as a fixed unprivileged user
# (TAVIX_SWAY_UID, default 65534) with a runtime folder of its own; clients of
# any user reach it through the absolute socket path in WAYLAND_DISPLAY.
# Exported to COMMAND: WAYLAND_DISPLAY, SWAYSOCK, TAVIX_SWAY_DIR; DISPLAY is
# XWayland's with --xwayland, unset otherwise. Exits 77 (a skip for ctest)
# when sway is not installed.
set -euo pipefail

xwayland=disable
if [ "${1:-}" = --xwayland ]; then
  xwayland=force
  shift
fi
command -v sway >/dev/null || { echo "with-sway: sway is not installed (run tools/setup.sh)" >&2; exit 77; }

dir=$(mktemp -d /tmp/tavix-sway.XXXXXX)
sway_pid=
cleanup() {
  if [ -n "$sway_pid" ]; then
    kill "$sway_pid" 2>/dev/null || true
    # A sway still starting XWayland may not end on TERM: it gets KILL after 2 s.
    for _ in $(seq 1 40); do
      kill -0 "$sway_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

cat >"$dir/sway.conf" <<CONF
output HEADLESS-1 mode 1920x1080 position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
xwayland $xwayland
# The test clients float at known places.
for_window [app_id="tavix-probe"] floating enable, move position 120 80
for_window [app_id="tavix-qt-probe"] floating enable, move position 700 300
CONF

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  uid=${TAVIX_SWAY_UID:-65534}
  chown "$uid:$uid" "$dir" "$dir/sway.conf"
  run_as=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
fi
chmod 700 "$dir"

env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK HOME="$dir" XDG_RUNTIME_DIR="$dir" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  "${run_as[@]}" sway -c "$dir/sway.conf" >"$dir/sway.log" 2>&1 &
sway_pid=$!

socket=
for _ in $(seq 1 200); do
  socket=$(ls "$dir"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
  [ -n "$socket" ] && [ -S "$dir/wayland-1" ] && break
  kill -0 "$sway_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$socket" ] || [ ! -S "$dir/wayland-1" ]; then
  echo "with-sway: sway did not start" >&2
  cat "$dir/sway.log" >&2
  exit 1
fi

export WAYLAND_DISPLAY="$dir/wayland-1" SWAYSOCK="$socket" TAVIX_SWAY_DIR="$dir"
unset DISPLAY
if [ "$xwayland" = force ]; then
  # sway's own environment holds XWayland's display name; XWayland admits
  # only its own user unless told otherwise. (A script: sway splits commands at ";".)
  cat >"$dir/xsetup.sh" <<SETUP
xhost +si:localuser:$(id -un) >/dev/null
echo "\$DISPLAY" >"$dir/display"
SETUP
  chmod 644 "$dir/xsetup.sh"
  swaymsg exec "sh $dir/xsetup.sh" >/dev/null
  for _ in $(seq 1 200); do
    [ -s "$dir/display" ] && break
    sleep 0.05
  done
  DISPLAY=$(cat "$dir/display" 2>/dev/null || true)
  [ -n "$DISPLAY" ] || { echo "with-sway: XWayland did not start" >&2; cat "$dir/sway.log" >&2; exit 1; }
  export DISPLAY
fi

"$@"
