#!/usr/bin/env bash
# quelmar.exe under Wine on a virtual screen: it starts, shows its main
# window, and ends with status 0 when the main window is closed (taskkill
# without /F asks the program's windows to close, as the close box does).
# Usage: program_exit.sh QUELMAR_EXE
set -uo pipefail
# The program's texts as written, which the checks expect, as under LC_ALL=C
# on Linux: with LANGUAGE set, a C locale turns the translations off, which
# Wine's own locale (en-US for C) would otherwise choose.
export LC_ALL=C.UTF-8 LANGUAGE=C
exe=$1
if [ "${2:-}" != "--on-screen" ]; then
  exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash "$0" "$exe" --on-screen
fi
wine "$exe" &
pid=$!
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q 'Моделирование движения' && break
  sleep 0.2
done
if ! xwininfo -root -tree | grep -q 'Моделирование движения'; then
  echo "FAIL: the main window never appeared"
  kill $pid
  exit 1
fi
sleep 1
wine taskkill /IM quelmar.exe >/dev/null 2>&1
for _ in $(seq 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
  echo "FAIL: still running 10 s after its windows were closed"
  kill $pid
  exit 1
fi
wait $pid
status=$?
echo "quelmar.exe ended with status $status"
exit $status
