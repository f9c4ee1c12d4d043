#!/usr/bin/python3
"""The trace tool's failures as a user meets them, on the real executable.

A table of broken inputs and outputs, each with the one message and the exit
status it must give; the tool's memory on endless lines; and stops by
SIGTERM and SIGINT, which must keep everything printed before them.

usage: trace_failures.py TOOL
"""

import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TOOL = sys.argv[1]
LIMIT = 1048576
FAILURES = []


def fail(name, what):
    FAILURES.append(f"{name}: {what}")
    print(f"FAIL {name}: {what}", file=sys.stderr)


def run(args, stdin=None, stdout=subprocess.PIPE, close=(), user=None, env=None):
    """Runs the tool (as user, from a copy that user may run, if given);
    returns (status, stdout bytes, stderr text)."""
    def child_setup():
        for fd in close:
            os.close(fd)
    command = [TOOL] + args
    if user is not None:
        copy = os.path.join(tempfile.mkdtemp(), "quelmar-trace")
        shutil.copy(TOOL, copy)
        os.chmod(os.path.dirname(copy), 0o755)
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", copy] + args
    p = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                       preexec_fn=child_setup, env=env, timeout=120)
    return p.returncode, p.stdout or b"", p.stderr.decode("utf-8", "backslashreplace")


def script(text):
    f = tempfile.NamedTemporaryFile("wb", suffix=".trace", delete=False)
    f.write(text if isinstance(text, bytes) else text.encode())
    f.close()
    return f.name


def failure_table(tmp):
    unreadable = script("state\n")
    os.chmod(unreadable, 0)
    os.chmod(os.path.dirname(unreadable), 0o755)
    nobody = 65534 if os.geteuid() == 0 else None  # root reads any file
    state = script("state\n")
    not_empty = os.path.join(tmp, "tables")
    os.mkdir(not_empty)
    open(os.path.join(not_empty, "old.csv"), "w").close()
    long_line = b"state\n" + b"x" * (LIMIT + 1) + b"\nstate\n"
    at_limit = b"state\n" + b" " * (LIMIT - 5) + b"state\r\n"
    word = b"solve\x00\r\x1b 1 2\n"
    huge = b"frames " + b"7" * 500000 + b"\n"
    T = "quelmar-trace: "
    out_fail = T + "cannot write the output: "
    cases = [
        # name, arguments, how to run, expected stderr, status, expected stdout
        ("a directory as SCRIPT", [tmp], {}, f"{T}{tmp}: cannot be read: Is a directory\n", 2, b""),
        ("a directory as input", [], {"stdin": "dir"}, T + "standard input: cannot be read: Is a directory\n", 2,
         b""),
        ("a closed input", [], {"close": (0,)}, T + "standard input: cannot be read: Bad file descriptor\n", 2,
         b""),
        ("an unreadable file", [unreadable], {"user": nobody},
         f"{T}{unreadable}: cannot be read: Permission denied\n", 2, b""),
        ("an I/O error", ["/proc/self/mem"], {}, T + "/proc/self/mem: cannot be read: Input/output error\n", 2,
         b""),
        ("no such file", [tmp + "/none"], {}, f"{T}{tmp}/none: cannot be read: No such file or directory\n", 2,
         b""),
        ("a full disk", [state], {"stdout": "/dev/full"}, out_fail + "No space left on device\n", 2, None),
        ("a closed output", [state], {"close": (1,)}, out_fail + "Bad file descriptor\n", 2, None),
        ("--help to a full disk", ["--help"], {"stdout": "/dev/full"}, out_fail + "No space left on device\n", 2,
         None),
        ("--version to a closed output", ["--version"], {"close": (1,)}, out_fail + "Bad file descriptor\n", 2,
         None),
        ("a broken pipe: quiet", [state], {"stdout": "broken"}, "", 141, None),
        ("an over-long line", [], {"input": long_line},
         T + f"line 2: the line is longer than {LIMIT} bytes\n", 2, b"count 0\n"),
        ("a line at the limit", [], {"input": at_limit}, "", 0, b"count 0\ncount 0\n"),
        ("NUL, CR and escape bytes", [], {"input": word}, T + "line 1: unknown command 'solve\\0\\r\\x1b'\n", 2,
         b""),
        ("a byte order mark", [], {"input": b"\xef\xbb\xbfsolve 1 2\n"},
         T + "line 1: unknown command '\\ufeffsolve'\n", 2, b""),
        ("track 0", [], {"input": b"track 0\nstate\n"}, "", 0, b"track 0\ncount 0\n"),
        ("track 0 in CSV", ["--csv"], {"input": b"track 0\n"}, "", 0, b"frame,slot,x,y,z,vx,vy,vz\n"),
        ("a huge word", [], {"input": huge}, T + "line 1: '" + "7" * 40 + "\u2026' is not a frame count\n", 2,
         b""),
        ("a table folder that is not empty", ["--csv-dir", not_empty, state], {},
         f"{T}{not_empty}: the folder is not empty\n", 2, b""),
        ("a table folder that is a file", ["--csv-dir", state, state], {},
         f"{T}{state}: cannot be used: Not a directory\n", 2, b""),
        ("an unknown option", ["--cvs"], {}, T + "unknown option --cvs (see --help)\n", 2, b""),
    ]
    for name, args, how, err, status, out in cases:
        stdin = subprocess.DEVNULL
        stdout = subprocess.PIPE
        opened = []
        if how.get("stdin") == "dir":
            stdin = os.open(tmp, os.O_RDONLY | os.O_DIRECTORY)
            opened.append(stdin)
        if "input" in how:
            stdin = open(script(how["input"]), "rb")
        if how.get("stdout") == "/dev/full":
            stdout = open("/dev/full", "wb")
        if how.get("stdout") == "broken":
            r, w = os.pipe()
            os.close(r)
            stdout = w
            opened.append(w)
        got = run(args, stdin=stdin, stdout=stdout, close=how.get("close", ()), user=how.get("user"))
        for fd in opened:
            os.close(fd)
        got = (got[0], got[2], got[1])
        expected = (status, err) if out is None else (status, err, out)
        if got[:len(expected)] != expected:
            fail(name, f"got {got[0]}, {got[2]!r}, {got[1][:80]!r}; expected {status}, {err!r}, {out!r}")


def peak_rss_kib(pieces):
    """The tool's peak resident memory while it reads the pieces from a pipe
    (sampled after each piece, while the tool waits for the next), and its
    exit status."""
    # A tool built with AddressSanitizer keeps freed blocks in a quarantine,
    # which would read as growth: only live memory is to count.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "quarantine_size_mb=0",
                                                 "thread_local_quarantine_size_kb=0"]))
    p = subprocess.Popen([TOOL], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         env=env)
    peak = 0
    try:
        for piece in pieces:
            p.stdin.write(piece)
            p.stdin.flush()
            try:
                with open(f"/proc/{p.pid}/status") as status:
                    for line in status:
                        if line.startswith("VmHWM:"):
                            peak = max(peak, int(line.split()[1]))
            except OSError:
                pass
        p.stdin.close()
    except BrokenPipeError:
        pass
    return p.wait(), peak


def memory_is_flat():
    mib = 1 << 20
    # Against a 4 MiB comment line: the tool's own size, whatever it is built with.
    _, base = peak_rss_kib([b"state\n# "] + [b"#" * mib] * 4 + [b"\nstate\n"])
    for name, pieces, status in [
        ("a 256 MiB comment line", [b"state\n# "] + [b"#" * mib] * 256 + [b"\nstate\n"], 0),
        ("a 256 MiB blank line", [b"state\n"] + [b" " * mib] * 256 + [b"\nstate\n"], 0),
        ("a 256 MiB command line", [b"state\nstate "] + [b"x" * mib] * 256 + [b"\nstate\n"], 2),
    ]:
        got_status, peak = peak_rss_kib(pieces)
        print(f"{name}: peak resident memory {peak} KiB (a 4 MiB comment line: {base} KiB)")
        if got_status != status:
            fail(name, f"exit status {got_status}, expected {status}")
        # The longest line the limit allows may be held once, and little else.
        if peak - base > LIMIT // 1024 + 1024:
            fail(name, f"peak memory grew by {peak - base} KiB")


def wait_for(predicate, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.01)
    return False


def handles_stops(p):
    """Waits until the tool has installed its SIGINT and SIGTERM handler (a
    signal before that ends it the default way)."""
    def caught():
        try:
            with open(f"/proc/{p.pid}/status") as status:
                mask = next(int(line.split()[1], 16) for line in status if line.startswith("SigCgt:"))
        except (OSError, StopIteration):
            return False
        return mask & (1 << (signal.SIGINT - 1)) and mask & (1 << (signal.SIGTERM - 1))
    wait_for(caught, 10)


def stop_and_time(p, sig):
    # A blocking wait sees the exit at once; the timer ends a tool that hangs.
    killer = threading.Timer(10, p.kill)
    killer.start()
    started = time.monotonic()
    p.send_signal(sig)
    status = p.wait()
    elapsed = (time.monotonic() - started) * 1000
    killer.cancel()
    return status, elapsed


def signals(tmp):
    start = "solve -1 20\nframes 1\nstate\npoints\n"
    expected = subprocess.run([TOOL], input=start.encode(), stdout=subprocess.PIPE, check=True).stdout

    # SIGTERM in the middle of endless frames, output to a file: the first
    # state and points are in the file, complete.
    out_path = os.path.join(tmp, "out.txt")
    with open(out_path, "wb") as out:
        p = subprocess.Popen([TOOL, script(start + "frames 18446744073709551615\n")], stdin=subprocess.DEVNULL,
                             stdout=out, stderr=subprocess.PIPE)
    if not wait_for(lambda: os.path.getsize(out_path) >= len(expected)):
        fail("SIGTERM in frames", "the first state never reached the file")
    status, ms = stop_and_time(p, signal.SIGTERM)
    print(f"SIGTERM in frames: status {status} after {ms:.1f} ms")
    with open(out_path, "rb") as f:
        if f.read() != expected or status != 143:
            fail("SIGTERM in frames", f"status {status}, output not exactly the first state and points")

    # SIGINT during a run of solves, after a state on a pipe.
    p = subprocess.Popen([TOOL, script("state\n" + "solve 1 2\n" * 100000)], stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    line = p.stdout.readline()
    time.sleep(0.05)
    status, ms = stop_and_time(p, signal.SIGINT)
    print(f"SIGINT in a solve: status {status} after {ms:.1f} ms")
    if line != b"count 0\n" or status != 130 or p.stdout.read() != b"":
        fail("SIGINT in a solve", f"status {status}, first line {line!r}")

    # SIGTERM while the tool waits for more of its script on a pipe; what it
    # printed reached the reader before the wait.
    p = subprocess.Popen([TOOL], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    p.stdin.write(b"frames 2\nstate\n")
    p.stdin.flush()
    lines = [p.stdout.readline() for _ in range(3)]
    status, ms = stop_and_time(p, signal.SIGTERM)
    print(f"SIGTERM while reading: status {status} after {ms:.1f} ms")
    if lines[0] != b"count 2\n" or status != 143:
        fail("SIGTERM while reading", f"status {status}, output {lines!r}")

    # SIGTERM in a track written to a file: the file ends with a whole frame.
    with open(out_path, "wb") as out:
        p = subprocess.Popen([TOOL, script("solve -1 20\ntrack 1000000\n")], stdin=subprocess.DEVNULL, stdout=out,
                             stderr=subprocess.PIPE)
    wait_for(lambda: os.path.getsize(out_path) > 200000)
    status, ms = stop_and_time(p, signal.SIGTERM)
    print(f"SIGTERM in a track: status {status} after {ms:.1f} ms")
    with open(out_path, "rb") as f:
        text = f.read()
    if status != 143 or not text.startswith(b"track 1000000\n") or not whole_frames(text):
        fail("SIGTERM in a track", f"status {status}, the file does not end with a whole frame")

    # SIGTERM while the output is a pipe that nobody reads: the tool does not
    # wait for the reader.
    p = subprocess.Popen([TOOL, script("solve -1 20\ntrack 1000000\n")], stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    time.sleep(1)
    status, ms = stop_and_time(p, signal.SIGTERM)
    print(f"SIGTERM with a full pipe: status {status} after {ms:.1f} ms")
    if status != 143:
        fail("SIGTERM with a full pipe", f"status {status}")

    # The largest frame count is printed as given.
    p = subprocess.Popen([TOOL], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    p.stdin.write(b"track 18446744073709551615\n")
    p.stdin.flush()
    line = p.stdout.readline()
    status, _ = stop_and_time(p, signal.SIGTERM)
    if line != b"track 18446744073709551615\n" or status != 143:
        fail("the largest track", f"status {status}, first line {line!r}")


def table_ends(full, csv):
    """The offsets in a whole run's output where one of its tables ends."""
    pattern = rb"\n(?=\n)" if csv else rb"\n(?=scale |count )"
    return {0, len(full)} | {m.end() for m in re.finditer(pattern, full)}


def folder_tables(folder):
    return {name: open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder))}


def ends_whole(name, status, got, full, ends, grace_over=False):
    """grace_over: the output was a pipe, and the tool took the 40 ms it
    gives a reader to take the rest (on a busy machine the reader may not)."""
    if status not in (0, 130, 143) or (status == 0 and got != full):
        fail(name, f"status {status}")
    elif got != full[:len(got)]:
        fail(name, f"the output ({len(got)} bytes) is not what a whole run prints")
    elif len(got) not in ends and grace_over:
        print(f"{name}: cut inside a table, the reader did not take the rest within 40 ms")
    elif len(got) not in ends:
        fail(name, f"the output ({len(got)} bytes) does not end after a whole table")


def random_stops(tmp):
    """Stops at random moments in runs of many grids and states: whatever the
    moment, the output ends after a whole table, in hex and CSV, to a file,
    to a pipe and in a folder of tables."""
    seed = random.randrange(1 << 32)
    rng = random.Random(seed)
    print(f"random stops: seed {seed}")
    many = "solve -1 20\nframes 100\n"
    runs = [("hex", [], many + "grid\nstate\nframes 1\n" * 150),
            ("CSV", ["--csv"], many + "state\ngrid\nframes 1\n" * 40)]
    for form, args, text in runs:
        path = script(text)
        started = time.monotonic()
        full = subprocess.run([TOOL] + args + [path], stdout=subprocess.PIPE, check=True).stdout
        seconds = time.monotonic() - started
        ends = table_ends(full, bool(args))
        for trial in range(10):
            sig = rng.choice([signal.SIGTERM, signal.SIGINT])
            delay = rng.uniform(0, seconds)
            to_pipe = trial % 2 == 1
            name = f"a stop after {delay * 1000:.0f} ms, {form} to a {'pipe' if to_pipe else 'file'}"
            out_path = os.path.join(tmp, "stopped.out")
            with open(out_path, "wb") as out:
                p = subprocess.Popen([TOOL] + args + [path], stdout=subprocess.PIPE if to_pipe else out,
                                     stderr=subprocess.DEVNULL)
            piped = []
            reader = threading.Thread(target=lambda: piped.append(p.stdout.read())) if to_pipe else None
            if reader:
                reader.start()
            handles_stops(p)
            time.sleep(delay)
            status, ms = stop_and_time(p, sig)
            if reader:
                reader.join()
                p.stdout.close()
            got = piped[0] if reader else open(out_path, "rb").read()
            ends_whole(name, status, got, full, ends, to_pipe and ms >= 40)

    # A folder of tables: every file there is whole, none is empty, and the
    # names sort in the order printed.
    path = script(runs[1][2])
    whole = os.path.join(tmp, "whole")
    subprocess.run([TOOL, "--csv-dir", whole, path], check=True)
    expected = folder_tables(whole)
    for trial in range(10):
        folder = os.path.join(tmp, f"stopped{trial}")
        delay = rng.uniform(0, seconds)
        p = subprocess.Popen([TOOL, "--csv-dir", folder, path], stderr=subprocess.DEVNULL)
        handles_stops(p)
        time.sleep(delay)
        status, _ = stop_and_time(p, signal.SIGTERM)
        got = folder_tables(folder) if os.path.isdir(folder) else {}
        wanted = dict(list(expected.items())[:len(got)])
        if status not in (0, 143) or got != wanted:
            bad = [n for n in got if got[n] != expected.get(n)]
            fail(f"a stop after {delay * 1000:.0f} ms in a folder", f"status {status}, files not whole: {bad}")

    # A track in a folder: its file holds the header row, then whole frames.
    path = script("solve -1 20\ntrack 1000\n")
    started = time.monotonic()
    full = subprocess.run([TOOL, "--csv", path], stdout=subprocess.PIPE, check=True).stdout
    seconds = time.monotonic() - started
    ends, offset, last = set(), 0, None
    for row in full.splitlines(keepends=True):
        frame = row.split(b",")[0]
        if frame != last:
            ends.add(offset)
            last = frame
        offset += len(row)
    ends.add(len(full))
    for trial in range(6):
        folder = os.path.join(tmp, f"track{trial}")
        delay = 0 if trial == 0 else rng.uniform(0, seconds)
        p = subprocess.Popen([TOOL, "--csv-dir", folder, path], stderr=subprocess.DEVNULL)
        handles_stops(p)
        time.sleep(delay)
        status, _ = stop_and_time(p, signal.SIGTERM)
        files = folder_tables(folder) if os.path.isdir(folder) else {}
        got = b"".join(files.values())
        if len(files) > 1 or (files and not got):
            fail(f"a stop after {delay * 1000:.0f} ms in a track's folder", f"files {list(files)}, {len(got)} bytes")
        else:
            ends_whole(f"a stop after {delay * 1000:.0f} ms in a track's folder", status, got, full,
                       ends if files else {0})


def solver_thread_signal():
    """SIGTERM sent to a solver thread's id while the main thread is blocked
    writing to a pipe that nobody reads: the main thread takes it."""
    p = subprocess.Popen([TOOL, script("solve -1 20\n" * 5 + "track 1000000\n")], stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    time.sleep(1)
    workers = [int(t) for t in os.listdir(f"/proc/{p.pid}/task") if int(t) != p.pid]
    if not workers:
        print("SIGTERM to a solver thread: skipped, the solves ran on one thread (a busy machine)")
        p.kill()
        p.wait()
        return
    killer = threading.Timer(10, p.kill)
    killer.start()
    started = time.monotonic()
    os.kill(workers[0], signal.SIGTERM)  # kill() on a thread's id: the kernel prefers that thread
    status = p.wait()
    killer.cancel()
    print(f"SIGTERM to a solver thread: status {status} after {(time.monotonic() - started) * 1000:.1f} ms")
    if status != 143:
        fail("SIGTERM to a solver thread", f"status {status}")


def file_size_limit(tmp):
    """Over the file-size limit (ulimit -f) the tool says so and exits 2; the
    output, or the folder's last file, ends on a whole table or frame."""
    limit = 500000

    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    too_large = "cannot write the output: File too large\n"
    grids = "solve -1 20\n" + "grid\n" * 10
    full = subprocess.run([TOOL, script(grids)], stdout=subprocess.PIPE, check=True).stdout
    for name, text, whole in [("grids over ulimit -f", grids, lambda got: got in (full[:k] for k in table_ends(full, False))),
                              ("a track over ulimit -f", "solve -1 20\ntrack 1000000\n", whole_frames)]:
        out_path = os.path.join(tmp, "limited.out")
        with open(out_path, "wb") as out:
            p = subprocess.run([TOOL, script(text)], stdout=out, stderr=subprocess.PIPE, preexec_fn=limited,
                               timeout=120)
        got = open(out_path, "rb").read()
        if p.returncode != 2 or p.stderr.decode() != "quelmar-trace: " + too_large:
            fail(name, f"status {p.returncode}, {p.stderr!r}")
        elif not got or not whole(got):
            fail(name, f"the output ({len(got)} bytes) does not end on a whole table")

    # In a folder: the table that would cross the limit leaves no file.
    folder = os.path.join(tmp, "limited")
    p = subprocess.run([TOOL, "--csv-dir", folder, script("state\nsolve -1 20\ngrid\n")], stderr=subprocess.PIPE,
                       preexec_fn=limited, timeout=120)
    expected = f"quelmar-trace: {folder}/0000000002-grid.csv: cannot be written: File too large\n"
    if p.returncode != 2 or p.stderr.decode() != expected or sorted(os.listdir(folder)) != ["0000000001-state.csv"]:
        fail("a folder over ulimit -f", f"status {p.returncode}, {p.stderr!r}, {sorted(os.listdir(folder))}")


def whole_frames(text):
    """Whether a hex track's output ends after a whole frame."""
    rows = text.decode().split("\n")
    ok = rows[0].startswith("track ") and rows[-1] == ""
    k = 1
    while ok and k < len(rows) - 1:
        head = rows[k].split()
        ok = len(head) == 3 and head[0] == "frame" and k + 1 + int(head[2]) <= len(rows) - 1
        k += 1 + (int(head[2]) if ok else 0)
    return ok


def main():
    with tempfile.TemporaryDirectory() as tmp:
        os.chmod(tmp, 0o755)
        failure_table(tmp)
        memory_is_flat()
        signals(tmp)
        random_stops(tmp)
        solver_thread_signal()
        file_size_limit(tmp)
    print(f"{len(FAILURES)} failed" if FAILURES else "all cases passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
