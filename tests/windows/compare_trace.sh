#!/usr/bin/env bash
# Runs every trace script of the tests through the Linux tool and, under
# Wine, through the Windows one, in hex and in CSV, and fails unless standard
# output, standard error and the exit status are the same byte for byte
# (a Windows run that hangs ends after 300 s and differs).
# Usage: compare_trace.sh LINUX_TOOL WINDOWS_TOOL WORK_FOLDER
set -uo pipefail
linux=$1 windows=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
scripts=("$here"/../tools/example.trace "$here"/scripts/*.trace "$here"/../../fuzz/corpus/trace_script/*)
runs=0 differ=0
for script in "${scripts[@]}"; do
  for format in hex csv; do
    options=()
    [ $format = csv ] && options=(--csv)
    base="$work/$(basename "$script").$format"
    "$linux" "${options[@]}" "$script" >"$base.linux.out" 2>"$base.linux.err"
    echo $? >"$base.linux.status"
    timeout 300 wine "$windows" "${options[@]}" "$script" >"$base.windows.out" 2>"$base.windows.err"
    echo $? >"$base.windows.status"
    runs=$((runs + 1))
    for part in out err status; do
      if ! cmp -s "$base.linux.$part" "$base.windows.$part"; then
        echo "DIFFERS: $(basename "$script") ($format), $part: $base.{linux,windows}.$part"
        differ=$((differ + 1))
      fi
    done
  done
done
# One script through --csv-dir as well: the same files with the same bytes.
"$linux" --csv-dir "$work/dir.linux" "$here/scripts/swarm.trace"
timeout 300 wine "$windows" --csv-dir "$work/dir.windows" "$here/scripts/swarm.trace"
runs=$((runs + 1))
if ! diff -r "$work/dir.linux" "$work/dir.windows" >/dev/null; then
  echo "DIFFERS: swarm.trace (--csv-dir)"
  differ=$((differ + 1))
fi
bytes=$(cat "$work"/*.linux.out | wc -c)
echo "Trace tool, Windows under Wine against Linux: ${#scripts[@]} scripts, $runs runs" \
  "(hex, CSV, one --csv-dir), $bytes bytes of output: $differ differences"
[ $differ -eq 0 ]
