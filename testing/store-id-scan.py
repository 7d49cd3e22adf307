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
    (...Property..., ...Station..., ...Number..., ...String...(0x.....), as a case label, compared
    with an ...Id / ...id variable, in a list of ids (for (LONG id : {0x....., ...})), or as the id a
    table row starts with ({0x....., ...});
  - two homes that give one value the same name (one id, named twice);
  - bare symbology case labels: a number OposConstants.h names PTR_BCS_..., as a case label of a
    switch over a symbology or in a file whose name says Barcode.

Tests are read like the code.

    testing/store-id-scan.py [-v] [--root DIR]

-v lists every place. The exit status is 0 when every count but the local hex constants no home
names is 0.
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
ID_LIST = re.compile(r"\b[iI]d\s*:\s*\{([^}]*)\}")
ROW_ID = re.compile(r"\{\s*(" + HEX + r")\s*,")
SWITCH = re.compile(r"\bswitch\s*\((.*)\)")
NUMBER_CASE = re.compile(r"\bcase\s+(\d+)\s*:")
BCS_DEF = re.compile(r"constexpr\s+LONG\s+(PTR_BCS_\w+)\s*=\s*(\w+)(?:\s*\+\s*(\d+))?\s*;")
OPOS_CONSTANTS = "platform/opos/OposConstants.h"


def family_home(path):
    return "/models/" in path and path.endswith("Ids.h") and "/tests/" not in path


def symbologies(text):
    """The values OposConstants.h names PTR_BCS_... (a name may be another's value plus a number)."""
    names = {}
    for m in BCS_DEF.finditer(text):
        base = names[m.group(2)] if m.group(2) in names else int(m.group(2), 0)
        names[m.group(1)] = base + int(m.group(3) or 0)
    return set(names.values())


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
    alike = collections.defaultdict(list)   # (value, name) -> the homes naming it
    for f in KIT_HOMES:
        for m in HOME_DEF.finditer("\n".join(lines(f))):
            kit[int(m.group(2), 0)].append(f"{f}: {m.group(1)}")
            alike[(int(m.group(2), 0), m.group(1))].append(f)
    named |= set(kit)
    for f in files:
        if family_home(f):
            for m in HOME_DEF.finditer("\n".join(lines(f))):
                named.add(int(m.group(2), 0))
                alike[(int(m.group(2), 0), m.group(1))].append(f)
    bcs = symbologies("\n".join(lines(OPOS_CONSTANTS)))

    # The two stores number apart, so a value may stand in both headers; within one it is named once.
    twice = {v: n for v, n in kit.items() if len({x.split(":")[0] for x in n}) < len(n)}
    both = {v: n for v, n in kit.items() if len(n) > 1 and v not in twice}
    homes_alike = [f"{v:#x} {n}: {', '.join(h)}" for (v, n), h in sorted(alike.items()) if len(set(h)) > 1]
    second, homeless, bare, rows, cases = [], [], collections.defaultdict(list), [], []
    for f in files:
        if f in KIT_HOMES or family_home(f):
            continue
        switch = ""
        for no, line in enumerate(lines(f), 1):
            place = f"{f}:{no}: {line.strip()}"
            d = LOCAL_DEF.search(line)
            if d:
                (second if int(d.group(2), 0) in named else homeless).append(place)
                continue
            ids = [m.group(1) for m in [*ID_ARG.finditer(line), *CASE.finditer(line), *COMPARED.finditer(line)]]
            ids += [h for m in ID_LIST.finditer(line) for h in re.findall(HEX, m.group(1))]
            if any(int(h, 0) in named for h in ids):
                bare[f.split("/")[0]].append(place)
            if any(int(m.group(1), 0) in named for m in ROW_ID.finditer(line)):
                rows.append(place)
            s = SWITCH.search(line)
            if s:
                switch = s.group(1)
            if "ymbology" in switch or "Barcode" in os.path.basename(f):
                cases += [place for m in NUMBER_CASE.finditer(line) if int(m.group(1)) in bcs]

    def say(title, places):
        print(f"{title}: {len(places)}")
        if args.v:
            for p in places:
                print("   ", p)

    say("ids a kit header names twice", [f"{v:#x}: {', '.join(n)}" for v, n in sorted(twice.items())])
    say("ids named in both kit headers (the same meaning wants one)",
        [f"{v:#x}: {', '.join(n)}" for v, n in sorted(both.items())])
    say("ids two homes name alike (one id, named twice)", homes_alike)
    say("local second names", second)
    say("local hex constants no home names", homeless)
    say("bare store ids", [p for f in FOLDERS for p in bare[f]])
    for f in FOLDERS:
        print(f"    {f}: {len(bare[f])}")
    say("hex store ids in table rows", rows)
    for f in FOLDERS:
        print(f"    {f}: {sum(p.startswith(f + '/') for p in rows)}, "
              f"tests {sum(p.startswith(f + '/') and '/tests/' in p for p in rows)}")
    say("bare symbology case labels", cases)
    return 0 if not (twice or homes_alike or second or any(bare.values()) or rows or cases) else 1


if __name__ == "__main__":
    sys.exit(main())
