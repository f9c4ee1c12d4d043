#!/usr/bin/env bash
# Runs a command on the current X display under a window manager of its
# own, as a user's desktop has it. Run it inside xvfb-run.
#   with-wm.sh [options] MANAGER -- COMMAND...
# MANAGER: openbox, mutter, fluxbox (with its toolbar), i3, xfwm4, icewm (with
# its taskbar). Options:
#   --monitors      splits the screen into two monitors side by side, the
#                   right one primary
#   --dpi N         sets Xft.dpi, as a desktop's scaling setting does
#   --dock PANEL    also starts a panel that reserves a strip of the
#                   primary monitor: tint2 (at the bottom) or xfce4-panel
#                   (at the top)
# A manager or panel that is not installed, or does not start, ends the
# script with status 77, which the tests count as skipped.
set -euo pipefail
monitors=0
dock=""
dpi=""
while [ $# -gt 0 ] && [ "${1#--}" != "$1" ] && [ "$1" != "--" ]; do
  case "$1" in
    --monitors) monitors=1 ;;
    --dock) dock=$2; shift ;;
    --dpi) dpi=$2; shift ;;
    *) echo "with-wm.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
manager=$1
shift
[ "${1:-}" = "--" ] && shift

skip() { echo "with-wm.sh: SKIPPED: $*" >&2; exit 77; }

# Managers and panels that keep their settings in xfconf or GSettings want a
# session bus of their own.
if [ -z "${QUELMAR_WM_BUS:-}" ] && command -v dbus-run-session >/dev/null; then
  case "$manager/$dock" in
    mutter/* | xfwm4/* | */xfce4-panel)
      QUELMAR_WM_BUS=1 exec dbus-run-session -- bash "$0" \
        $([ "$monitors" = 1 ] && echo --monitors) ${dock:+--dock "$dock"} ${dpi:+--dpi "$dpi"} "$manager" -- "$@" ;;
  esac
fi


home=$(mktemp -d)
pids=()
source "$(dirname "$0")/stop.sh"
cleanup() {
  stop_processes "${pids[@]}"
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

width=0 height=0
read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
if [ "$monitors" = 1 ]; then
  half=$((width / 2))
  # The output goes to the right half, which makes it the primary monitor.
  xrandr --setmonitor '*right' "${half}/270x${height}/203+${half}+0" screen >/dev/null
  xrandr --setmonitor left "${half}/270x${height}/203+0+0" none >/dev/null
fi

[ -n "$dpi" ] && echo "Xft.dpi: $dpi" | xrdb -merge

log=$home/wm.log
start() {  # NAME COMMAND...: starts a background program, logging
  command -v "$2" >/dev/null || skip "$1 is not installed"
  "${@:2}" >>"$log" 2>&1 &
  pids+=($!)
}
case "$manager" in
  openbox) start openbox openbox --sm-disable ;;
  mutter) start mutter mutter --x11 --replace ;;
  fluxbox)
    # The default toolbar, at the bottom of the screen, reserving its height.
    mkdir -p "$home/.fluxbox"
    printf 'session.screen0.toolbar.visible: true\nsession.screen0.toolbar.placement: BottomCenter\n' \
      >"$home/.fluxbox/init"
    touch "$home/.fluxbox/apps" "$home/.fluxbox/keys" "$home/.fluxbox/menu"
    printf 'session.screen0.toolbar.autoHide: false\nsession.screen0.toolbar.maxOver: false\n' \
      >>"$home/.fluxbox/init"
    start fluxbox fluxbox -rc "$home/.fluxbox/init" ;;
  i3)
    mkdir -p "$XDG_CONFIG_HOME/i3"
    printf 'font pango:DejaVu Sans 8\nfloating_maximum_size -1 x -1\n' >"$XDG_CONFIG_HOME/i3/config"
    start i3 i3 -c "$XDG_CONFIG_HOME/i3/config" ;;
  xfwm4) start xfwm4 xfwm4 --compositor=off ;;
  icewm) start icewm icewm ;;
  *) echo "with-wm.sh: unknown manager $manager" >&2; exit 2 ;;
esac
for _ in $(seq 200); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
wmctrl -m >/dev/null 2>&1 || { cat "$log" >&2; skip "$manager did not start"; }

# A panel: waits until the manager has taken its strut into the work area.
workarea() { xprop -root _NET_WORKAREA 2>/dev/null | sed 's/.*= //'; }
if [ -n "$dock" ]; then
  before=$(workarea)
  case "$dock" in
    tint2) start tint2 tint2 ;;
    xfce4-panel) start xfce4-panel xfce4-panel --disable-wm-check ;;
    *) echo "with-wm.sh: unknown panel $dock" >&2; exit 2 ;;
  esac
  for _ in $(seq 200); do
    [ "$(workarea)" != "$before" ] && break
    sleep 0.05
  done
  [ "$(workarea)" != "$before" ] || { cat "$log" >&2; skip "$dock reserved no space"; }
fi
# Managers with a bar of their own reserve it once they have drawn it.
case "$manager" in
  fluxbox | icewm)
    for _ in $(seq 100); do
      [ "$(workarea)" != "0, 0, $width, $height" ] && break
      sleep 0.05
    done ;;
esac
sleep 0.3
"$@"
