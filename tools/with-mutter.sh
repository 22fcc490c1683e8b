#!/usr/bin/env bash
# with-mutter.sh COMMAND...
# Runs COMMAND against a private headless GNOME compositor: its own session
# bus, PipeWire and WirePlumber, then `mutter --headless --virtual-monitor
# 1920x1080 --wayland --no-x11`, all as one unprivileged user (under root a
# fixed one, TAVIX_MUTTER_UID, default 65534) with a runtime folder of its own.
# TAVIX_MUTTER_MONITORS="1920x1080 1280x720" gives it several monitors.
# The bus admits root as well, so that tests run as root may be its clients.
# Exported to COMMAND: WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS,
# PIPEWIRE_REMOTE (absolute paths into that folder), TAVIX_MUTTER_DIR and
# TAVIX_MUTTER_PID (for tests that stop the compositor under a run);
# DISPLAY is unset. Exits 77 (a skip for ctest) when mutter, PipeWire or
# WirePlumber is not installed.
set -euo pipefail

for program in mutter pipewire wireplumber dbus-daemon; do
  command -v "$program" >/dev/null || { echo "with-mutter: $program is not installed (run tools/setup.sh)" >&2; exit 77; }
done

dir=$(mktemp -d /tmp/tavix-mutter.XXXXXX)
pids=()
cleanup() {
  # Last started first: mutter before the services it uses.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 40); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$dir"
}
trap cleanup EXIT

cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="root"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

# Settings of the private session: windows appear and go without animation,
# so that a new window is at its place, at its size, in the first frame.
mkdir -p "$dir/config/glib-2.0/settings"
cat >"$dir/config/glib-2.0/settings/keyfile" <<SETTINGS
[org/gnome/desktop/interface]
enable-animations=false
SETTINGS

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  uid=${TAVIX_MUTTER_UID:-65534}
  chown "$uid:$uid" "$dir"
  [ -d "$dir/config" ] && chown -R "$uid:$uid" "$dir/config"
  run_as=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
fi
chmod 700 "$dir"
chmod 644 "$dir/bus.conf"

bus="unix:path=$dir/bus"
session_env=(env -i PATH=/usr/bin:/bin HOME="$dir" XDG_RUNTIME_DIR="$dir" DBUS_SESSION_BUS_ADDRESS="$bus"
  XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
  GSETTINGS_BACKEND=keyfile)

# Waits up to 10 s for the socket $1 while the process $2 runs.
wait_for_socket() {
  for _ in $(seq 1 200); do
    [ -S "$1" ] && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
fail() {
  echo "with-mutter: $1 did not start" >&2
  cat "$dir"/*.log >&2 2>/dev/null || true
  exit 1
}

"${run_as[@]}" "${session_env[@]}" dbus-daemon --config-file="$dir/bus.conf" --nofork >"$dir/dbus.log" 2>&1 &
pids+=($!)
wait_for_socket "$dir/bus" "${pids[-1]}" || fail dbus-daemon

"${run_as[@]}" "${session_env[@]}" pipewire >"$dir/pipewire.log" 2>&1 &
pids+=($!)
wait_for_socket "$dir/pipewire-0" "${pids[-1]}" || fail pipewire

"${run_as[@]}" "${session_env[@]}" wireplumber >"$dir/wireplumber.log" 2>&1 &
pids+=($!)

monitors=()
for size in ${TAVIX_MUTTER_MONITORS:-1920x1080}; do
  monitors+=(--virtual-monitor "$size")
done
"${run_as[@]}" "${session_env[@]}" mutter --headless "${monitors[@]}" --wayland --no-x11 \
  --wayland-display=mutter-0 >"$dir/mutter.log" 2>&1 &
pids+=($!)
wait_for_socket "$dir/mutter-0" "${pids[-1]}" || fail mutter
# The remote-desktop service is on the bus once mutter has set up its backend.
for _ in $(seq 1 200); do
  DBUS_SESSION_BUS_ADDRESS="$bus" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.gnome.Mutter.RemoteDesktop 2>/dev/null \
    | grep -q "boolean true" && break
  kill -0 "${pids[-1]}" 2>/dev/null || fail mutter
  sleep 0.05
done

export WAYLAND_DISPLAY="$dir/mutter-0" DBUS_SESSION_BUS_ADDRESS="$bus" PIPEWIRE_REMOTE="$dir/pipewire-0" \
  TAVIX_MUTTER_DIR="$dir" TAVIX_MUTTER_PID="${pids[-1]}"
unset DISPLAY SWAYSOCK
"$@"
