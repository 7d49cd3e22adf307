#!/usr/bin/env python3
"""devsim under a replayable random mix of commands over TCP.

Connection n sends one payload made by random.Random(SEED + n) (a mix of ESC, GS, FS and DLE
commands with random parameters, function blocks with random lengths, graphics defined and
printed as a host writes them, pictures, cuts, text and noise), ends its
side and reads whatever comes back until devsim ends the connection;
every PROBE connections a connection of its own asks DLE EOT 1 and times the answer. It prints a
line per probe (connection, answer in ms, devsim's resident size in MiB) and at the end the
slowest answer and the highest size. Bounded: CONNECTIONS connections, each step bounded in time.

  devsim-random-tcp.py --port PORT [--pid PID] [--seed 95163868] [--first 0] [--connections 20000]
                       [--probe 200] [--slow-ms 200] [--peaks]

--peaks (with --pid) prints each connection after which devsim's peak resident size (VmHWM) rose
by more than 0.5 MiB, to replay the payloads that make the peak alone (--first N --connections 1).

The exit status is 1 when an answer took longer than --slow-ms (or never came), else 0.
"""
import argparse
import random
import socket
import sys
import time

ESC, GS, FS, DLE = 0x1B, 0x1D, 0x1C, 0x10
ESC_SECOND = b"@dJEG-!aM3 2$\\tRVr{c=pBCNSTUWLc*&%?'(u"
GS_SECOND = b"!BvVkhwHfL*/:^a(WPIrgCcxQET"
FS_SECOND = b"pq(&.CS!-|2sgC"
FUNCTION_OWNERS = ((GS, b"LkEAHCKMNQ"), (FS, b"CAELe"), (ESC, b"AY"))


def function_block(owner, second, body):
    return bytes([owner, 0x28, second, len(body) & 0xFF, len(body) >> 8]) + body


def well_formed(rnd):
    """One command as a host writes it: graphics defined and printed, a picture, a cut."""
    key = bytes([rnd.randint(0x20, 0x7E), rnd.randint(0x20, 0x7E)])
    x, y = rnd.randint(1, 512), rnd.randint(1, 256)
    kind = rnd.randrange(7)
    if kind == 0:   # GS ( L: an NV graphic defined
        rows = rnd.randbytes((x + 7) // 8 * y)
        return bytes([GS, 0x38, 0x4C]) + (len(rows) + 11).to_bytes(4, "little") + bytes([0x30, 0x43, 0x30]) + \
            key + bytes([1, x & 0xFF, x >> 8, y & 0xFF, y >> 8, 0x31]) + rows
    if kind == 1:   # ... printed
        return function_block(GS, 0x4C, bytes([0x30, 0x45]) + key + bytes([rnd.randint(1, 2), rnd.randint(1, 2)]))
    if kind == 2:   # a download graphic defined
        rows = rnd.randbytes((x + 7) // 8 * y)
        return bytes([GS, 0x38, 0x4C]) + (len(rows) + 11).to_bytes(4, "little") + bytes([0x30, 0x53, 0x30]) + \
            key + bytes([1, x & 0xFF, x >> 8, y & 0xFF, y >> 8, 0x31]) + rows
    if kind == 3:   # ... printed
        return function_block(GS, 0x4C, bytes([0x30, 0x55]) + key + bytes([1, 1]))
    if kind == 4:   # a raster picture
        w = (x + 7) // 8
        return bytes([GS, 0x76, 0x30, 0, w & 0xFF, w >> 8, y & 0xFF, y >> 8]) + rnd.randbytes(w * y)
    if kind == 5:   # feed and cut
        return bytes([ESC, 0x64, rnd.randint(0, 8), GS, 0x56, 0x42, 0])
    return bytes([ESC, 0x40])


def payload(rnd):
    out = bytearray()
    for _ in range(rnd.randint(1, 24)):
        kind = rnd.random()
        if kind < 0.05:
            out += well_formed(rnd)
        elif kind < 0.25:
            out += bytes([ESC, rnd.choice(ESC_SECOND)]) + rnd.randbytes(rnd.randint(0, 6))
        elif kind < 0.40:
            out += bytes([GS, rnd.choice(GS_SECOND)]) + rnd.randbytes(rnd.randint(0, 8))
        elif kind < 0.50:
            out += bytes([FS, rnd.choice(FS_SECOND)]) + rnd.randbytes(rnd.randint(0, 8))
        elif kind < 0.58:
            out += bytes([DLE, rnd.choice(b"\x04\x05\x14"), rnd.randint(1, 8)]) + rnd.randbytes(rnd.randint(0, 3))
        elif kind < 0.75:
            owner, seconds = rnd.choice(FUNCTION_OWNERS)
            length = rnd.choice((rnd.randint(0, 8), rnd.randint(0, 300), rnd.randint(0, 4000)))
            body = bytes([rnd.randint(0x30, 0x75)]) + rnd.randbytes(max(0, length - 1))
            out += bytes([owner, 0x28, rnd.choice(seconds), length & 0xFF, length >> 8]) + body[:length]
        elif kind < 0.90:
            text = bytes(rnd.randint(0x20, 0x7E) for _ in range(rnd.randint(1, 80)))
            out += text + (b"\n" if rnd.random() < 0.7 else b"")
        else:
            out += rnd.randbytes(rnd.randint(1, 200))
    return bytes(out)


def connect(port, bound_s):
    deadline = time.monotonic() + bound_s
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=5)
        except OSError:
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)   # the printer restarting: it listens again once it is back


def resident_mib(pid, field="VmRSS:"):
    if not pid:
        return 0.0
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0.0


def probe(port, bound_s):
    """The time in ms from DLE EOT 1 to its answer on a connection of its own, or None."""
    s = connect(port, bound_s)
    if not s:
        return None
    try:
        s.settimeout(bound_s)
        start = time.monotonic()
        s.sendall(bytes([DLE, 0x04, 0x01]))
        answer = s.recv(16)
        return (time.monotonic() - start) * 1000 if answer else None
    except OSError:
        return None
    finally:
        s.close()


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("--port", type=int, required=True)
    a.add_argument("--pid", type=int, default=0)
    a.add_argument("--seed", type=int, default=95163868)
    a.add_argument("--first", type=int, default=0)
    a.add_argument("--connections", type=int, default=20000)
    a.add_argument("--probe", type=int, default=200)
    a.add_argument("--slow-ms", type=float, default=200)
    a.add_argument("--unread", action="store_true", help="end each connection without reading its replies")
    a.add_argument("--peaks", action="store_true", help="print the connections that raise devsim's peak size")
    o = a.parse_args()
    slowest, highest, failed = 0.0, 0.0, False
    peak = resident_mib(o.pid, "VmHWM:")
    for n in range(o.first, o.first + o.connections):
        s = connect(o.port, 30)
        if not s:
            print(f"connection {n}: devsim does not take connections", flush=True)
            return 1
        try:
            # Sent whole and read to devsim's end of the connection, so that the next one starts
            # when devsim has taken this one.
            s.settimeout(30)
            s.sendall(payload(random.Random(o.seed + n)))
            s.shutdown(socket.SHUT_WR)
            while not o.unread and s.recv(65536):
                pass
        except OSError:
            pass   # the printer ended the connection (a restart) or took too long: the next goes on
        s.close()
        if o.peaks:
            now = resident_mib(o.pid, "VmHWM:")
            if now > peak + 0.5:
                print(f"connection {n}: peak {peak:.1f} -> {now:.1f} MiB", flush=True)
            peak = now
        if (n - o.first + 1) % o.probe == 0:
            ms = probe(o.port, 30)
            mib = resident_mib(o.pid)
            highest = max(highest, mib)
            print(f"connection {n}: DLE EOT 1 {'no answer' if ms is None else f'{ms:.1f} ms'}, {mib:.1f} MiB",
                  flush=True)
            if ms is None or ms > o.slow_ms:
                failed = True
            if ms is not None:
                slowest = max(slowest, ms)
    print(f"slowest answer {slowest:.1f} ms, highest resident size {highest:.1f} MiB", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
