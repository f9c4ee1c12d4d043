#!/usr/bin/python3
"""The trace tool's CSV read back with Python's csv module, value for value
against the hex output of the same script: every double and every float
must come back with the same bits (a NaN with its sign).

usage: csv_roundtrip.py TOOL
"""

import csv
import math
import os
import struct
import subprocess
import sys
import tempfile

# Every table, empty slots, maps of infinities and of NaNs.
SCRIPT = """solve -1 20
frames 397
state
grid
points
track 3
solve 1e400 -1e400
frames 2
grid
state
points
solve 1e400 20
grid
"""

HEADERS = {
    "state": ["slot", "x", "y", "z", "vx", "vy", "vz", "ax", "ay", "az"],
    "grid": ["i", "j", "x", "y", "potential", "scale"],
    "points": ["x", "y", "z"],
    "track": ["frame", "slot", "x", "y", "z", "vx", "vy", "vz"],
}


def hex_tables(text):
    """The hex output as (command, rows); rows in the CSV's columns, numbers
    as ('d' or 'f', bits) and integers as text."""
    lines = text.split("\n")
    assert lines.pop() == ""
    tables = []
    k = 0

    def d(h):
        return ("d", int(h, 16))

    def f(h):
        return ("f", int(h, 16))

    while k < len(lines):
        head = lines[k].split()
        k += 1
        rows = []
        if head[0] == "count":
            for _ in range(int(head[1])):
                w = lines[k].split()
                k += 1
                rows.append([w[0]] + ([None] * 9 if w[1] == "-" else [d(h) for h in w[1:]]))
            tables.append(("state", rows))
        elif head[0] == "scale":
            scale = d(head[1])
            for i in range(-100, 101):
                w = lines[k].split()
                k += 1
                assert w[0] == str(i)
                for j, h in enumerate(w[1:]):
                    rows.append([str(i), str(j), ("d", dbits(i / 10)), ("d", dbits(j / 10)), d(h), scale])
            tables.append(("grid", rows))
        elif head[0] == "points":
            for _ in range(int(head[1])):
                rows.append([f(h) for h in lines[k].split()])
                k += 1
            tables.append(("points", rows))
        elif head[0] == "track":
            for _ in range(int(head[1])):
                _, frame, electrons = lines[k].split()
                k += 1
                for _ in range(int(electrons)):
                    w = lines[k].split()
                    k += 1
                    rows.append([frame, w[0]] + [d(h) for h in w[1:]])
            tables.append(("track", rows))
        else:
            raise ValueError(f"unexpected hex line {lines[k - 1]!r}")
    return tables


def dbits(v):
    return struct.unpack("<Q", struct.pack("<d", v))[0]


def same(expected, text):
    if expected is None:
        return text == ""
    if isinstance(expected, str):
        return text == expected
    kind, bits = expected
    if kind == "d":
        pack, unpack, sign, exponent, fraction = "<d", "<Q", 1 << 63, 0x7ff << 52, (1 << 52) - 1
    else:
        pack, unpack, sign, exponent, fraction = "<f", "<I", 1 << 31, 0xff << 23, (1 << 23) - 1
    v = float(text)
    if math.isnan(v):
        # A NaN's payload has no decimal form; its sign has.
        is_nan = bits & exponent == exponent and bits & fraction != 0
        return is_nan and bool(bits & sign) == (math.copysign(1.0, v) < 0)
    return struct.unpack(unpack, struct.pack(pack, v))[0] == bits


def compare(name, hex_rows, csv_rows, failures):
    if len(csv_rows) != len(hex_rows):
        failures.append(f"{name}: {len(csv_rows)} rows, the hex has {len(hex_rows)}")
        return 0
    values = 0
    for r, (h, c) in enumerate(zip(hex_rows, csv_rows)):
        if len(c) != len(h):
            failures.append(f"{name} row {r}: {len(c)} fields, expected {len(h)}")
            continue
        for hv, cv in zip(h, c):
            values += 1
            if not same(hv, cv):
                failures.append(f"{name} row {r}: {cv!r} is not {hv!r}")
    return values


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "s.trace")
        with open(script, "w") as f:
            f.write(SCRIPT)
        hex_text = subprocess.run([tool, script], stdout=subprocess.PIPE, check=True, text=True).stdout
        expected = hex_tables(hex_text)

        folder = os.path.join(tmp, "tables")
        subprocess.run([tool, "--csv-dir", folder, script], check=True)
        names = sorted(os.listdir(folder))
        want = [f"{k + 1:010d}-{command}.csv" for k, (command, _) in enumerate(expected)]
        if names != want:
            failures.append(f"the folder holds {names}, expected {want}")
        values = 0
        joined = []
        for name, (command, rows) in zip(names, expected):
            with open(os.path.join(folder, name), newline="") as f:
                text = f.read()
            joined.append(text)
            table = list(csv.reader(text.splitlines()))
            if table[0] != HEADERS[command]:
                failures.append(f"{name}: header {table[0]}")
            values += compare(name, rows, table[1:], failures)

        # On standard output the same tables follow one another, parted by an
        # empty line.
        stdout_csv = subprocess.run([tool, "--csv", script], stdout=subprocess.PIPE, check=True, text=True).stdout
        if stdout_csv != "\n".join(joined):
            failures.append("--csv on standard output differs from the folder's tables")

    for failure in failures[:20]:
        print("FAIL:", failure, file=sys.stderr)
    print(f"{len(expected)} tables, {values} values compared, {len(failures)} differences")
    return 1 if failures or values == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
