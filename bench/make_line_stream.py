#!/usr/bin/env python3
"""Writes a stream of console lines for measuring the whole replay.

make_line_stream.py OUT [BYTES] [LINE_BYTES]: lines of LINE_BYTES bytes
(default 58: the text and CR LF) until the file holds BYTES bytes (default
4 MiB), the last line cut where the size ends.
"""
import sys


def main() -> None:
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 4 << 20
    width = int(sys.argv[3]) if len(sys.argv) > 3 else 58
    data = bytearray()
    line = 0
    while len(data) < size:
        text = f"STEP {line} MOVL V=100.0 PL=0 ".ljust(width - 2, ".")[: width - 2]
        data += text.encode("ascii") + b"\r\n"
        line += 1
    with open(out, "wb") as f:
        f.write(data[:size])


if __name__ == "__main__":
    main()
