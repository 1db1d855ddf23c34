#!/usr/bin/env python3
"""Writes a few valid session streams for the SessionFrames fuzz target.

Usage: SessionFrames.py OUTPUT_FOLDER

Each seed is one byte (how the stream is cut into reads) followed by framed
session messages: 'N', 'L', a big-endian 16-bit length, then the message
(magic "QVXN", type, little-endian length, target, sender, payload and three
bytes after it).
"""
import os
import struct
import sys


def message(kind, target, sender, payload=b""):
    return b"QVXN" + struct.pack("<BIii", kind, len(payload), target, sender) + payload + b"\0\0\0"


def frame(body):
    return b"NL" + struct.pack(">H", len(body)) + body


def registration(name, hidden=0):
    name = name.encode()[:127].ljust(128, b"\0")
    return struct.pack("<iiBB", -1, -1, hidden, 0) + name + b"\0" * 14


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seeds = {
        "register-and-ask": [message(1, 0, 0, registration("Ann")), message(101, 0, 101),
                             message(102, 0, 101, struct.pack("<i", 1)), message(103, 0, 101, struct.pack("<i", 103)),
                             message(104, 0, 103)],
        "text": [message(3, 103, 101, b"hello"), message(3, -1, 103, b"to everybody"),
                 message(4, 0, 103)],
        "ids-and-answers": [message(2, 150, 0), message(2, 0, 0), message(2, 151, 0),
                            message(101, 101, 0, struct.pack("<i", 2)),
                            message(103, 101, 0, b"Bob")],
        "largest-text": [message(3, 101, 103, b"x" * 1024)],
    }
    for name, messages in seeds.items():
        for cut in (1, 63):
            with open(os.path.join(out, "%s-%d" % (name, cut)), "wb") as f:
                f.write(bytes([cut - 1]) + b"".join(frame(m) for m in messages))


if __name__ == "__main__":
    main()
