#!/usr/bin/env bash
# Runs a Windows Qt Test program under Wine on a virtual screen of its own.
# Under Wine a program's console output does not reach a pipe, so the log
# goes through a file. Usage: wine-gui-test.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
log=$(mktemp)
xvfb-run -a -s "-noreset -screen 0 1024x768x24" wine "$@" -o "$log,txt" >/dev/null 2>&1
status=$?
cat "$log"
rm -f "$log"
exit $status
