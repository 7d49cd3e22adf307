#!/usr/bin/env python3
"""Scans the printer folders for store ids that are named twice or written as bare numbers.

The homes of the store ids are printerkit/station/StationIds.h (stid::) and
printerkit/parts/PtrPropertyIds.h (pid::); a family that gives an id a meaning of its own names it
once in a header of its folder whose name ends in "Ids.h". The scan says:

  - ids a kit header names more than once, and ids both headers name (the station store and the
    property store number apart, so a value may mean two things; where it means one, one name);
  - local constants (k... = 0x....., or any LONG constant) outside the homes whose value a home names: a second name;
  - local constants with a five- to seven-digit hex value that no home names (to look at: a
    store id without a home, or a mask or a colour that is no id);
  - bare store ids: a hex number a home names, written as the id argument of a property call
    (...Property..., ...Station..., ...Number..., ...String...(0x.....), as a case label or compared
    with an ...Id / ...id variable; table
    rows ({0x....., ...}) are the tables and stand as they are;
  - bare case labels 100 to 599 in printerkit/barcode/ (the symbologies have PTR_BCS_* names).

    testing/store-id-scan.py [-v] [--root DIR]

-v lists every place. The exit status is 0 when the first, second, fourth and fifth counts are 0.
"""

import argparse
import collections
import os
import re
import subprocess
import sys

FOLDERS = ("printerkit", "posprinter", "posprinter2", "posprinterlegacy")
KIT_HOMES = ("printerkit/station/StationIds.h", "printerkit/parts/PtrPropertyIds.h")
HOME_DEF = re.compile(r"constexpr\s+LONG\s+(\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+)\s*;")
LOCAL_DEF = re.compile(
    r"(?:constexpr|const)\s+(?:static\s+)?(?:LONG|long|int|DWORD|ULONG|unsigned|std::int32_t|int32_t|auto)"
    r"\s+([A-Za-z_]\w*)\s*=\s*(0x[0-9A-Fa-f]{5,7})\b")
HEX = r"0x[0-9A-Fa-f]{5,7}\b"
ID_ARG = re.compile(r"\b\w*(?:Property|Station|Number|String)\w*\s*\(\s*(" + HEX + ")")
CASE = re.compile(r"\bcase\s+(" + HEX + r")\s*:")
COMPARED = re.compile(r"\b[A-Za-z_]*[iI]d\w*\s*[=!]=\s*(" + HEX + ")")
TABLE_ROW = re.compile(r"^\s*\{\s*" + HEX)
BARCODE_CASE = re.compile(r"\bcase\s+([1-5]\d\d)\s*:")


def family_home(path):
    return "/models/" in path and path.endswith("Ids.h") and "/tests/" not in path


def sources(root):
    out = subprocess.run(["git", "-C", root, "ls-files", *FOLDERS], capture_output=True, text=True,
                         check=True).stdout.split()
    return [f for f in out if f.endswith((".h", ".cpp"))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-v", action="store_true")
    ap.add_argument("--root", default=".")
    args = ap.parse_args()
    files = sources(args.root)

    def lines(f):
        with open(os.path.join(args.root, f), errors="replace") as fh:
            return fh.read().splitlines()

    kit = collections.defaultdict(list)
    named = set()
    for f in KIT_HOMES:
        for m in HOME_DEF.finditer("\n".join(lines(f))):
            kit[int(m.group(2), 0)].append(f"{f}: {m.group(1)}")
    named |= set(kit)
    for f in files:
        if family_home(f):
            for m in HOME_DEF.finditer("\n".join(lines(f))):
                named.add(int(m.group(2), 0))

    # The two stores number apart, so a value may stand in both headers; within one it is named once.
    twice = {v: n for v, n in kit.items() if len({x.split(":")[0] for x in n}) < len(n)}
    both = {v: n for v, n in kit.items() if len(n) > 1 and v not in twice}
    second, homeless, bare, cases = [], [], collections.defaultdict(list), []
    for f in files:
        if f in KIT_HOMES or family_home(f):
            continue
        for no, line in enumerate(lines(f), 1):
            place = f"{f}:{no}: {line.strip()}"
            d = LOCAL_DEF.search(line)
            if d:
                (second if int(d.group(2), 0) in named else homeless).append(place)
                continue
            if TABLE_ROW.match(line):
                continue
            for m in [*ID_ARG.finditer(line), *CASE.finditer(line), *COMPARED.finditer(line)]:
                if int(m.group(1), 0) in named:
                    bare[f.split("/")[0]].append(place)
            if f.startswith("printerkit/barcode/") and BARCODE_CASE.search(line):
                cases.append(place)

    def say(title, places):
        print(f"{title}: {len(places)}")
        if args.v:
            for p in places:
                print("   ", p)

    say("ids a kit header names twice", [f"{v:#x}: {', '.join(n)}" for v, n in sorted(twice.items())])
    say("ids named in both kit headers (the same meaning wants one)",
        [f"{v:#x}: {', '.join(n)}" for v, n in sorted(both.items())])
    say("local second names", second)
    say("local hex constants no home names", homeless)
    say("bare store ids", [p for f in FOLDERS for p in bare[f]])
    for f in FOLDERS:
        print(f"    {f}: {len(bare[f])}")
    say("bare barcode case labels", cases)
    return 0 if not (twice or second or any(bare.values()) or cases) else 1


if __name__ == "__main__":
    sys.exit(main())
