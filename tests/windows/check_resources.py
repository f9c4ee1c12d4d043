"""Reads quelmar.exe's resources back with wrestool: the version block
(Russian, code page 1251, version 1.0.0.0, every name entry "Quelmar"), the
manifest asking for version 6 of the common controls, and the icon in all
its sizes. Usage: check_resources.py QUELMAR_EXE VERSION"""
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

exe, version = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def resource(type_id):
    return subprocess.run(["wrestool", "-x", "--raw", f"--type={type_id}", exe],
                          check=True, capture_output=True).stdout


def parse_block(data, at):
    """One VS_VERSIONINFO node: (key, value bytes, children, end)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, at)
    end = at + length
    p = at + 6
    key_end = p
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[p:key_end].decode("utf-16-le")
    p = (key_end + 2 + 3) & ~3
    size = value_length * 2 if is_text else value_length
    value = data[p:p + size]
    p = (p + size + 3) & ~3
    children = []
    while p < end:
        child = parse_block(data, p)
        children.append(child)
        p = (child[3] + 3) & ~3
    return key, value, children, end


root = parse_block(resource(16), 0)
check(root[0] == "VS_VERSION_INFO", "the version block's root")
fixed = struct.unpack_from("<13I", root[1])
check(fixed[0] == 0xFEEF04BD, "the fixed version info's signature")
want = [int(x) for x in version.split(".")] + [0]
file_version = [fixed[2] >> 16, fixed[2] & 0xFFFF, fixed[3] >> 16, fixed[3] & 0xFFFF]
product_version = [fixed[4] >> 16, fixed[4] & 0xFFFF, fixed[5] >> 16, fixed[5] & 0xFFFF]
check(file_version == want, f"file version {file_version}")
check(product_version == want, f"product version {product_version}")

blocks = {child[0]: child for child in root[2]}
tables = blocks.get("StringFileInfo", (None, None, [], 0))[2]
check([t[0] for t in tables] == ["041904E3"], f"string tables {[t[0] for t in tables]}")
strings = {s[0]: s[1].decode("utf-16-le").rstrip("\0") for t in tables for s in t[2]}
for name in ["FileDescription", "InternalName", "OriginalFilename", "ProductName", "Comments"]:
    check(strings.get(name) == "Quelmar", f"{name} = {strings.get(name)!r}")
for name in ["FileVersion", "ProductVersion"]:
    check(strings.get(name) == version + ".0", f"{name} = {strings.get(name)!r}")
translations = [v for c in blocks.get("VarFileInfo", (None, None, [], 0))[2] for v in [c[1]]]
check(translations == [struct.pack("<HH", 0x0419, 1251)], f"translation {translations}")

manifest = ET.fromstring(resource(24))
ns = {"m": "urn:schemas-microsoft-com:asm.v1"}
controls = [a.attrib for a in manifest.findall("m:dependency/m:dependentAssembly/m:assemblyIdentity", ns)]
check(any(a.get("name") == "Microsoft.Windows.Common-Controls" and a.get("version") == "6.0.0.0"
          for a in controls), f"common controls 6 in the manifest: {controls}")

with tempfile.NamedTemporaryFile(suffix=".ico") as ico:
    ico.write(subprocess.run(["wrestool", "-x", "--type=group_icon", exe], check=True,
                             capture_output=True).stdout)
    ico.flush()
    listing = subprocess.run(["icotool", "-l", ico.name], check=True, capture_output=True, text=True).stdout
sizes = sorted(int(line.split("--width=")[1].split()[0]) for line in listing.splitlines())
check(sizes == [16, 32, 48, 64, 128, 256], f"icon sizes {sizes}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
