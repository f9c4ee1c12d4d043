#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing it, the way
# a user's desktop frames the windows. Options, before "--":
#   --monitors      splits the screen into two monitors side by side, the
#                   right one primary
# Run it inside xvfb-run.
set -euo pipefail
monitors=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --monitors) monitors=1 ;;
    *) echo "with-openbox.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
shift

if [ "$monitors" = 1 ]; then
  read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
  half=$((width / 2))
  # The output goes to the right half, which makes it the primary monitor.
  xrandr --setmonitor '*right' "${half}/270x${height}/203+${half}+0" screen >/dev/null
  xrandr --setmonitor left "${half}/270x${height}/203+0+0" none >/dev/null
fi

config=$(mktemp -d)
source "$(dirname "$0")/stop.sh"
trap 'stop_processes "$wm"; rm -rf "$config"' EXIT
XDG_CONFIG_HOME=$config openbox --sm-disable >"$config/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
wmctrl -m >/dev/null 2>&1 || { echo "with-openbox.sh: openbox did not start" >&2; cat "$config/openbox.log" >&2; exit 1; }
"$@"
