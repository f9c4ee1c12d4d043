#!/usr/bin/env bash
# Runs a command in a GNOME-like Wayland session of its own: mutter as a
# headless Wayland compositor with one 1024 x 768 virtual monitor and
# XWayland, in a private runtime directory and session bus, with DISPLAY,
# XAUTHORITY and WAYLAND_DISPLAY set for the command. Exits with 77 (counted
# as skipped) when mutter cannot run such a session here.
set -euo pipefail
[ "${1:-}" = "--" ] && shift
if [ -z "${QUELMAR_WM_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "with-mutter-wayland.sh: SKIPPED: no dbus-run-session" >&2; exit 77; }
  QUELMAR_WM_BUS=1 exec dbus-run-session -- bash "$0" -- "$@"
fi
command -v mutter >/dev/null || { echo "with-mutter-wayland.sh: SKIPPED: mutter is not installed" >&2; exit 77; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime HOME=$runtime
mutter --wayland --headless --virtual-monitor 1024x768 >"$runtime/mutter.log" 2>&1 &
compositor=$!
source "$(dirname "$0")/stop.sh"
trap 'stop_processes "$compositor"; rm -rf "$runtime"' EXIT

display=""
for _ in $(seq 200); do
  display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$runtime/mutter.log" | tail -1)
  [ -n "$display" ] && ls "$runtime"/.mutter-Xwaylandauth* >/dev/null 2>&1 && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$display" ]; then
  cat "$runtime/mutter.log" >&2
  echo "with-mutter-wayland.sh: SKIPPED: mutter did not start a Wayland session with XWayland" >&2
  exit 77
fi
XAUTHORITY=$(ls -d "$runtime"/.mutter-Xwaylandauth* | head -1)
export DISPLAY=$display XAUTHORITY WAYLAND_DISPLAY=wayland-0
# XWayland starts with the first X client; wait until mutter manages it.
for _ in $(seq 200); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
"$@"
