#!/usr/bin/python3
"""Soak run of the model through quelmar-trace.

Feeds the tool a script through a pipe, a chunk of frames at a time, and
after each chunk reads the swarm's state back (which also tells that the tool
has done the chunk) and samples the tool's resident memory. On the way the
swarm is cleared and the field re-solved at other voltages, both zero and
infinite ones among them. Fails unless the tool ends the script with status
0, the swarm's slots never shrink between clears and are full (1000) at the
end, and the resident memory at the end is within the tolerance of what it
was after the first 2,000 frames.

usage: soak.py TOOL [FRAMES] [--chunk N] [--tolerance-kib K]
"""

import argparse
import os
import subprocess
import sys
import time

SWARM = 1000
BASELINE_FRAMES = 2000
# After the last change the swarm has this many frames to fill again.
TAIL_FRAMES = 4000
# Solves before the first frame: enough for the pool to reach its size.
WARM_UP_SOLVES = 6

# Changes made on the way, in turn: (clear first?, cathode, anode). The
# re-solves with infinite voltages come on a full swarm: under them new
# electrons are lost at once, so a cleared swarm would not fill again.
EVENTS = [
    (False, "0", "0"),
    (True, "0", "0"),
    (False, "1e400", "20"),
    (False, "-1e400", "1e400"),
    (True, "-1", "20"),
    (False, "12.5", "-3"),
    (False, "-1", "1e400"),
    (True, "-1", "20"),
]


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS line")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("frames", nargs="?", type=int, default=100_000)
    parser.add_argument("--chunk", type=int, default=1000)
    parser.add_argument("--tolerance-kib", type=int, default=1024)
    args = parser.parse_args()
    chunk = args.chunk
    if chunk <= 0 or BASELINE_FRAMES % chunk or TAIL_FRAMES % chunk:
        parser.error(f"the chunk must divide {BASELINE_FRAMES} and {TAIL_FRAMES}")
    chunks = args.frames // chunk
    base_chunks = BASELINE_FRAMES // chunk
    tail_chunks = TAIL_FRAMES // chunk
    span = chunks - base_chunks - tail_chunks
    if span < len(EVENTS):
        parser.error(f"FRAMES must be at least {BASELINE_FRAMES + TAIL_FRAMES + len(EVENTS) * chunk}")

    # The changes fall evenly, on chunk boundaries, between the baseline and
    # the tail.
    event_at = {base_chunks + k * span // len(EVENTS): event for k, event in enumerate(EVENTS)}

    # A tool built with AddressSanitizer keeps freed blocks in a quarantine,
    # which would read as growth: it is turned off, so only live memory counts
    # (and LeakSanitizer still checks at the end).
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "quarantine_size_mb=0",
                                                 "thread_local_quarantine_size_kb=0"]))
    tool = subprocess.Popen([args.tool], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, bufsize=1, env=env)

    def send(line):
        tool.stdin.write(line + "\n")
        tool.stdin.flush()

    def read_state():
        # The tool flushes its output before it reads the next line.
        send("state")
        head = tool.stdout.readline()
        if not head.startswith("count "):
            raise RuntimeError(f"unexpected output {head!r}; error stream: {tool.stderr.read()!r}")
        count = int(head.split()[1])
        alive = 0
        for _ in range(count):
            alive += not tool.stdout.readline().rstrip("\n").endswith(" -")
        return count, alive

    started = time.monotonic()
    # The solver's pool grows by doubling over its first shared solves; its
    # threads are made before the baseline, so that only memory that the run
    # itself keeps counts.
    for _ in range(WARM_UP_SOLVES):
        send("solve -1 20")
    frames = 0
    baseline = None
    samples = []
    slots = 0
    failures = []
    for c in range(chunks):
        event = event_at.get(c)
        if event:
            clear, cathode, anode = event
            if clear:
                send("clear")
                slots = 0
            send(f"solve {cathode} {anode}")
        send(f"frames {chunk}")
        frames += chunk
        count, alive = read_state()
        rss = rss_kib(tool.pid)
        samples.append(rss)
        # Slots are reused, never given back, until the swarm is cleared.
        if count < slots or count > SWARM:
            failures.append(f"after {frames} frames the swarm has {count} slots (before: {slots})")
        slots = count
        if frames == base_chunks * chunk:
            baseline = rss

    tool.stdin.close()
    status = tool.wait()
    err = tool.stderr.read()
    elapsed = time.monotonic() - started
    final = samples[-1]
    after_baseline = samples[base_chunks - 1:]
    print(f"{frames} frames in {elapsed:.1f} s, {len(EVENTS)} changes of the field; resident memory:"
          f" {baseline} KiB after {BASELINE_FRAMES} frames, {final} KiB at the end"
          f" (least {min(after_baseline)}, most {max(after_baseline)} in between);"
          f" at the end {alive} of {count} slots occupied")
    if count != SWARM or alive == 0:
        failures.append(f"the swarm did not fill again: {alive} of {count} slots occupied at the end")
    if status != 0 or err:
        failures.append(f"the tool ended with status {status}: {err!r}")
    if abs(final - baseline) > args.tolerance_kib:
        failures.append(f"resident memory moved by {final - baseline} KiB (tolerance {args.tolerance_kib} KiB)")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
