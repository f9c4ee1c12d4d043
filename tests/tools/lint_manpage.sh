#!/usr/bin/env bash
# Fails unless groff and mandoc read the manual page PAGE without a single
# warning or style message.
set -euo pipefail
page=$1
out=$(groff -ww -z -man "$page" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "groff: $out"; exit 1; }
out=$(mandoc -T lint -W style "$page" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "mandoc: $out"; exit 1; }
echo "$page: clean"
