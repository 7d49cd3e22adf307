#!/usr/bin/env python3
"""Counts, per printer folder, the files outside devcore/ and tests/ that see a device core.

A file sees a core when the compiler's include closure of it (c++ -MM, the file compiled on its
own, headers as C++) holds a header of outside/IoCoreA/ or outside/IoCoreB/, or of the legacy
base libraries outside/ServiceBaseL/ and outside/DeviceShareL/. The kit should
count 0, a service only its service object's own files.

    testing/core-seam-count.py [-v] [FOLDER ...]     (default: printerkit posprinter posprinter2 posprinterlegacy)

-v lists the files that see a core. Run from the repository root or give --root.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys

# The legacy service's core is its base libraries (the service base and the device sharing).
CORES = ("outside/IoCoreA/", "outside/IoCoreB/", "outside/ServiceBaseL/", "outside/DeviceShareL/")
SUFFIXES = (".h", ".cpp")


def candidates(root, folder):
    for base, dirs, files in os.walk(os.path.join(root, folder)):
        rel = os.path.relpath(base, root)
        parts = rel.split(os.sep)
        if "tests" in parts or "devcore" in parts:
            dirs[:] = []
            continue
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SUFFIXES):
                yield os.path.join(rel, name)


def closure(root, compiler, path):
    cmd = [compiler, "-I", root, "-isystem", "/usr/include/freetype2", "-std=c++20", "-w", "-MM", "-x", "c++",
           os.path.join(root, path)]
    run = subprocess.run(cmd, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        raise RuntimeError(f"{path}: {run.stderr.strip()}")
    body = run.stdout.replace("\\\n", " ")
    return [os.path.relpath(dep, root) for dep in body.split(":", 1)[1].split()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="*", default=["printerkit", "posprinter", "posprinter2", "posprinterlegacy"])
    parser.add_argument("--root", default=os.getcwd())
    parser.add_argument("--compiler", default=os.environ.get("CXX", "c++"))
    parser.add_argument("-j", type=int, default=4)
    parser.add_argument("-v", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    failed = False
    for folder in args.folders:
        files = list(candidates(root, folder))
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
            deps = dict(zip(files, pool.map(lambda f: closure(root, args.compiler, f), files)))
        seeing = [f for f in files if any(d.startswith(CORES) for d in deps[f])]
        print(f"{folder}: {len(seeing)} of {len(files)} files outside devcore/ and tests/ see a device core")
        if args.v:
            for f in seeing:
                print(f"  {f}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
