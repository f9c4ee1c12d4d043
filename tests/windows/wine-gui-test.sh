#!/usr/bin/env bash
# Runs a Windows Qt Test program under Wine on a virtual screen of its own.
# Under Wine a program's console output does not reach a pipe, so the log
# goes through a file.
# Usage: wine-gui-test.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
# The program's texts as written, which the checks expect, as under LC_ALL=C
# on Linux: with LANGUAGE set, a C locale turns the translations off, which
# Wine's own locale (en-US for C) would otherwise choose.
export LC_ALL=C.UTF-8 LANGUAGE=C
log=$(mktemp)
xvfb-run -a -s "-noreset -screen 0 1024x768x24" wine "$@" -o "$log,txt" >/dev/null 2>&1
status=$?
cat "$log"
rm -f "$log"
exit $status
