#!/usr/bin/env bash
# Runs Debian's package checker on the .deb that the deb_package test built
# and fails on anything it prints: every error and warning tag. An override
# would have to be in the package with a comment saying why the tag does not
# apply; there is none.
# Usage: lintian_deb.sh DEB_DIR
set -euo pipefail
shopt -s nullglob
debs=("$1"/*.deb)
[ ${#debs[@]} -eq 1 ] || {
  echo "FAIL: expected one .deb in $1" >&2
  exit 1
}
echo "$(lintian --version): ${debs[0]}"
status=0
out=$(lintian --fail-on error,warning "${debs[0]}" 2>&1) || status=$?
# Run as root lintian says so once; that is about this machine, not the package.
out=$(grep -v -x 'running with root privileges is not recommended!' <<<"$out" || true)
if [ -n "$out" ] || [ $status -ne 0 ]; then
  echo "$out" >&2
  echo "FAIL: lintian (status $status)" >&2
  exit 1
fi
echo "OK: lintian prints nothing"
