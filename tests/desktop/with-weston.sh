#!/usr/bin/env bash
# Runs a command on a Wayland desktop of its own: a headless weston, 1024 x 768,
# in a private runtime directory, with WAYLAND_DISPLAY set for the command.
# Options, before "--":
#   --xwayland   also offers an X display through XWayland and sets DISPLAY,
#                as GNOME and KDE sessions do; without it DISPLAY is unset
set -euo pipefail
xwayland=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --xwayland) xwayland=1 ;;
    *) echo "with-weston.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
shift

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
socket=quelmar-test
options=(--backend=headless-backend.so --socket="$socket" --width=1024 --height=768 --use-gl --idle-time=0)
[ "$xwayland" = 1 ] && options+=(--xwayland)
weston "${options[@]}" >"$runtime/weston.log" 2>&1 &
compositor=$!
source "$(dirname "$0")/stop.sh"
trap 'stop_processes "$compositor"; rm -rf "$runtime"' EXIT

for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && { [ "$xwayland" = 0 ] || grep -q 'xserver listening on display' "$runtime/weston.log"; } && break
  sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "with-weston.sh: weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }
export WAYLAND_DISPLAY=$socket
unset DISPLAY
if [ "$xwayland" = 1 ]; then
  DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log" | tail -1)
  export DISPLAY
fi
"$@"
