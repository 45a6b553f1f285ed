#!/usr/bin/env python3
"""make_corpus.py FOLDER: writes the replay corpus into FOLDER, which must be
new or empty: one folder per stream, its burst files in the order the
replay reads them (000, 001, ...). compare-replay.sh replays every stream
through two builds of vosta-replay.

The streams:
- fuzz.<target>.<name>: the receive-path seeds and regressions of the fuzz
  targets (receive, split, telnet), the tests' cases with their cuts: the
  header (rows, options, cut offsets) is read as the fuzz targets read it and
  each cut becomes a burst file; rows and options are left to the comparison,
  which runs every row count and both languages, with and without the log;
- bench.<stream>: the start of the three receive benchmark streams (console
  lines, full-screen redraws, Shift-JIS text that wraps at column 79), in
  bursts of 4096 as the replay reads a long file;
- mixed.<n>: random streams (fixed seed) of text, Shift-JIS, escape
  sequences, Telnet commands, control bytes and transfer packets on the
  files the comparison's transfer directory holds, cut into random bursts.

The same tree gives the same corpus: the random streams have a fixed seed."""

import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FUZZ_TARGETS = ("receive_fuzz", "split_fuzz", "telnet_fuzz")
BENCH_BYTES = 64 * 1024
MIXED_STREAMS = 40


def write_stream(corpus, name, bursts):
    folder = os.path.join(corpus, name)
    os.makedirs(folder)  # and the corpus folder, the first time
    for i, burst in enumerate(bursts or [b""]):  # an empty file raises no read: a stream of nothing
        with open(os.path.join(folder, "%03d" % i), "wb") as f:
            f.write(burst)


def burst_input_bursts(data):
    """The bursts of a fuzz input, as fuzz/support/BurstInput.cpp cuts them."""
    cuts = []
    header = 0
    if len(data) >= 3:
        k = min(data[2], (len(data) - 3) // 2)
        header = 3 + 2 * k
        cuts = [struct.unpack_from("<H", data, 3 + 2 * i)[0] for i in range(k)]
    stream = data[header:]
    cuts = sorted([c % (len(stream) + 1) for c in cuts] + [len(stream)])
    bursts, at = [], 0
    for cut in cuts:
        if cut > at:
            bursts.append(stream[at:cut])
        at = max(at, cut)
    return bursts


def in_reads(stream):
    return [stream[i:i + 4096] for i in range(0, len(stream), 4096)]


def console_text():
    s, line = b"", 0
    while len(s) < BENCH_BYTES:
        s += (b"AXIS %d POS 123.456 SPEED 100%% " % line).ljust(78, b".")[:78] + b"\r\n"
        line += 1
    return s


def redraws():
    s = b""
    while len(s) < BENCH_BYTES:
        s += b"\x1b[H\x1b[J"
        for row in range(1, 25):
            s += b"\x1b[%d;1H\x1b[Kprogram step %d JOINT 10 20 30" % (row, row)
        s += b"\x1b[25;1H>"
    return s


def shift_jis_text():
    characters = [b"\x83\x8d", b"\x83\x7b", b"\x83\x62", b"\x83\x67"]
    s, n = characters[0], 1
    while len(s) < BENCH_BYTES:
        s += b"x"
        for _ in range(39):
            s += characters[n % 4]
            n += 1
    return s


ENQ, STX, ETB = b"\x05", b"\x02", b"\x17"
# Names of the transfer directory compare-replay.sh fills, and some that are not there or not allowed.
NAMES = [b"prog.as", b"big.pg", b"exact.as", b"empty.as", b"noext", b"nul.as", b"sub", b"pipe.p", b"missing.as",
         b"new.as", b"\x83\x8d.as", b"../outside.as", b"/etc/x", b"sub/x.as", b"x" * 300]


class StreamMaker:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def lead(self):
        return self.r.choice((0x81 + self.r.randrange(0x1F), 0xE0 + self.r.randrange(0x1D)))

    def trail(self):
        b = 0x40 + self.r.randrange(0xBD)
        return 0x80 if b == 0x7F else b

    def text(self, n):
        t = bytearray()
        while len(t) < n:
            kind = self.r.randrange(4)
            if kind == 0:
                t += bytes((self.lead(), self.trail()))
            elif kind == 1:
                t.append(0xA1 + self.r.randrange(0x3F))
            else:
                t.append(0x20 + self.r.randrange(0x5F))
        return bytes(t[:n])

    def sequence(self):
        finals = b"HfABCDJKm"
        kind = self.r.randrange(7)
        if kind == 0:
            return b"\x1b[%d;%dH" % (self.r.randrange(52), self.r.randrange(82))
        if kind == 1:
            return b"\x1b[%dC" % (70 + self.r.randrange(12))
        if kind == 2:
            return b"\x1b[%d" % self.r.randrange(4) + bytes((self.r.choice(finals),))
        if kind == 3:
            return b"\x1b[?25h"
        if kind == 4:
            return b"\x1b[" + b"1" * (12 + self.r.randrange(6)) + b"H"
        if kind == 5:
            return b"\x1b" + bytes((0x20 + self.r.randrange(0x5F),))
        return b"\x1b"

    def telnet(self):
        verb = bytes((self.r.choice((0xFB, 0xFC, 0xFD, 0xFE)),))
        option = bytes((self.r.choice((0, 1, 3, 24, 31, 0xFF)),))
        return self.r.choice((b"\xff" + verb + option, b"\xff\xfa\x18\x01\xff\xf0", b"\xff\xfa\x1f\x01\xff\xf0",
                              b"\xff\xff", b"\xff" + bytes((0xF1 + self.r.randrange(9),)), b"\xff"))

    def packet(self, command, data=b""):
        return ENQ + STX + command + data + ETB

    def transfer(self):
        name = self.r.choice(NAMES)
        kind = self.r.randrange(5)
        if kind == 0:  # a save
            blocks = b"".join(self.packet(b"D", self.text(self.r.randrange(1, 300))) for _ in range(self.r.randrange(4)))
            return self.packet(b"B", name) + blocks + self.packet(b"E")
        if kind == 1:  # a load
            return self.packet(b"A", name) + self.packet(b"C") * self.r.randrange(1, 8) + self.packet(b"E")
        if kind == 2:
            return self.packet(b"F", name)
        if kind == 3:  # a packet out of order, or a command the protocol does not know
            return self.packet(bytes((self.r.choice(b"CDEZ"),)), self.text(self.r.randrange(6)))
        return ENQ + bytes((0x20 + self.r.randrange(0x5F),))

    def piece(self):
        kind = self.r.randrange(10)
        if kind <= 2:
            return self.text(self.r.randrange(160)) + self.r.choice((b"\r\n", b"\r", b"\n", b""))
        if kind == 3:
            return b"".join(b"line %d\r\n" % i for i in range(self.r.randrange(250)))
        if kind == 4:
            return self.sequence()
        if kind == 5:
            return self.telnet()
        if kind == 6:
            return self.transfer()
        if kind == 7:
            return bytes((self.lead(),)) * self.r.randrange(1, 9)
        return bytes((self.r.choice((0, 7, 8, 9, 10, 13, 27, 0x18)),))

    def bursts(self):
        stream = b"".join(self.piece() for _ in range(self.r.randrange(1, 40)))
        cuts = sorted(self.r.randrange(1, len(stream)) for _ in range(self.r.randrange(8))) if len(stream) > 1 else []
        bursts, at = [], 0
        for cut in cuts + [len(stream)]:
            if cut > at:
                bursts += in_reads(stream[at:cut])
            at = max(at, cut)
        return bursts


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_corpus.py FOLDER")
    corpus = sys.argv[1]
    if os.path.exists(corpus) and (not os.path.isdir(corpus) or os.listdir(corpus)):
        sys.exit("make_corpus.py: %s is not a new or empty folder" % corpus)
    for target in FUZZ_TARGETS:
        for folder, kind in ((os.path.join(ROOT, "fuzz", "corpus", target), target),
                             (os.path.join(ROOT, "fuzz", "regressions", target), target + ".regression")):
            if not os.path.isdir(folder):
                continue
            for name in sorted(os.listdir(folder)):
                with open(os.path.join(folder, name), "rb") as f:
                    write_stream(corpus, "fuzz.%s.%s" % (kind, name), burst_input_bursts(f.read()))
    write_stream(corpus, "bench.console", in_reads(console_text()[:BENCH_BYTES]))
    write_stream(corpus, "bench.redraws", in_reads(redraws()[:BENCH_BYTES]))
    write_stream(corpus, "bench.shift_jis", in_reads(shift_jis_text()[:BENCH_BYTES]))
    maker = StreamMaker(17)
    for i in range(MIXED_STREAMS):
        write_stream(corpus, "mixed.%02d" % i, maker.bursts())


if __name__ == "__main__":
    main()
