#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test, or
# only the packages named as arguments. Idempotent and non-interactive; says
# nothing when everything is already present.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake pkg-config clang-format
  # Qt 5.15: Core, Gui, Widgets, Network, Sql (+ SQLite driver), Test, and Qml's
  # script engine with its private headers (the studio's debugger)
  qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite
  qtdeclarative5-dev qtdeclarative5-private-dev qtbase5-private-dev
  # image engine and services
  libopencv-core-dev libopencv-imgproc-dev
  libquazip1-qt5-dev zlib1g-dev libqrencode-dev libzxing-dev libssl-dev
  tesseract-ocr tesseract-ocr-eng tesseract-ocr-chi-sim libtesseract-dev libleptonica-dev
  # platform layer: X11 input, capture, shared-memory grabs, gamma, screen changes; ALSA
  libx11-dev libxext-dev libxtst-dev libxrandr-dev libxdamage-dev libasound2-dev
  # platform layer: the wlroots backend (Wayland client, keymaps, protocol code
  # generator, xdg-output/xdg-shell descriptions) and Qt's Wayland platform
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev qtwayland5
  # platform layer: sway's IPC replies (JSON) for the windows' places
  nlohmann-json3-dev
  # platform layer: the GNOME backend (GDBus for Mutter's remote-desktop
  # interface, libpipewire for the monitor's frames)
  libglib2.0-dev libpipewire-0.3-dev
  # the Windows backend: cross compiler, and Wine to run its tests (tools/windows-check.sh)
  g++-mingw-w64-x86-64 wine64 xdotool
  # the fuzz targets (tools/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  # the desktop's handler of files and addresses (app.launchApp, app.openUrl)
  xdg-utils
  # tests and benchmarks (Qt Script: only the reference benchmark of the old script engine)
  libgtest-dev libgmock-dev libbenchmark-dev qtscript5-dev
  xvfb xauth unzip zip sqlite3 openssl python3 binutils
  # GTK text fields of the typing tests and GTK windows of the window tests
  # (Debian's Python drives the GTK programs)
  python3-gi gir1.2-gtk-3.0
  # the other end of the X clipboard in the editor and capture tests
  xclip
  # Wayland tests and benchmarks: headless sway (tools/with-sway.sh), XWayland
  # beside it (xhost lets the tests' user in), grim as the benchmark's floor
  sway xwayland x11-xserver-utils grim
  # GNOME tests and benchmarks: a headless Mutter with its own session bus,
  # PipeWire and WirePlumber (tools/with-mutter.sh); Debian's Python with GI
  # runs the refusing stand-in of the fault tests
  mutter pipewire wireplumber dbus-daemon dbus-bin
  # keyboard layouts of the recorder tests (setxkbmap)
  x11-xkb-utils xkb-data
  # the studio's desktop tests: a window manager, and window facts (xwininfo, xprop)
  openbox x11-utils
  # the package check: the .deb's checks, a clean Debian root, containers (tools/package-check.sh)
  lintian desktop-file-utils mmdebstrap podman runc
  # the Kubernetes Job's check (Debian's Python reads the YAML)
  python3-yaml
  # fonts so that widgets and OCR fixtures render text (Symbola: symbols such as the
  # catalogue's camera, which the CJK and Latin fonts lack)
  fonts-dejavu-core fonts-wqy-microhei fonts-symbola
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root (or install sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
