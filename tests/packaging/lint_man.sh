#!/usr/bin/env bash
# Fails unless groff formats every manual page in DIR (NAME.1 ... NAME.9)
# without a single warning, all warnings on, the way man reads a UTF-8 page,
# and mandoc's lint has not even a style message for it.
# Usage: lint_man.sh DIR
set -euo pipefail
shopt -s nullglob
pages=("$1"/*.[1-9])
[ ${#pages[@]} -gt 0 ] || {
  echo "FAIL: no manual pages in $1" >&2
  exit 1
}
status=0
for page in "${pages[@]}"; do
  # -k: the page is UTF-8 (preconv); -z: warnings only, no output.
  warnings=$(groff -k -ww -z -man -Tutf8 "$page" 2>&1) || warnings="groff failed${warnings:+: $warnings}"
  style=$(mandoc -T lint -W style "$page" 2>&1) || style="mandoc failed${style:+: $style}"
  warnings+=${style:+${warnings:+$'\n'}$style}
  if [ -n "$warnings" ]; then
    echo "FAIL: $page:" >&2
    echo "$warnings" >&2
    status=1
  else
    echo "clean: $page"
  fi
done
exit $status
