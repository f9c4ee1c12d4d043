#!/usr/bin/env bash
# Formats the C++ sources in place with .clang-format, or with --check lists
# the files that are not formatted and fails if there are any.
# CLANG_FORMAT names the formatter (default clang-format-14).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format-14}
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

command -v "$clang_format" >/dev/null || {
  echo "scripts/format.sh: $clang_format not found (Debian: clang-format-14)" >&2
  exit 2
}

dirs=()
for d in app ui view panel model tools tests bench fuzz; do
  [ -d "$d" ] && dirs+=("$d")
done
mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)
[ ${#files[@]} -gt 0 ] || exit 0

if [ "$check" -eq 0 ]; then
  "$clang_format" -i --style=file "${files[@]}"
  exit 0
fi
unformatted=0
for f in "${files[@]}"; do
  if ! "$clang_format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "$f"
    unformatted=1
  fi
done
[ "$unformatted" -eq 0 ] || echo "not formatted: run scripts/format.sh" >&2
exit "$unformatted"
