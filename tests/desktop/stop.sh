# Sourced by the scripts that start a window manager or compositor for a
# test. stop_processes PID...: asks each to end, and kills what is still
# there after three seconds: fluxbox can deadlock in its own SIGTERM handler
# (it calls Xlib there), which would hold the test until CTest's timeout.
stop_processes() {
  local p
  for p in "$@"; do kill "$p" 2>/dev/null || true; done
  for _ in $(seq 60); do
    local alive=0
    for p in "$@"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break
    sleep 0.05
  done
  for p in "$@"; do kill -9 "$p" 2>/dev/null || true; done
  for p in "$@"; do wait "$p" 2>/dev/null || true; done
}
