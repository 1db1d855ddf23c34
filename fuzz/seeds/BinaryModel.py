#!/usr/bin/env python3
"""Seeds for the binary model fuzz target: a few valid binary model files,
written into the folder given as the only argument."""
import os
import struct
import sys


def model(frames, words, pairs):
    out = struct.pack("<I", 0x00C6B317) + struct.pack("<d", 1.02)
    out += struct.pack("<iii", len(frames), len(words), len(pairs))
    out += b"".join(struct.pack("<I", w) for w in words)
    out += b"".join(struct.pack("<ff", u, v) for u, v in pairs)
    for vertices in frames:
        out += struct.pack("<i6f", len(vertices), 1, 1, 1, 0.5, 0.5, 0.5)
        out += b"".join(bytes(v) for v in vertices)
    return out


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    triangle = [(0, 0, 0, 0, 0), (0, 0, 0, 5, 1), (2, 0, 0, 5, 1), (0, 2, 0, 5, 1)]
    strip = [(0, 0, 0, 0, 0), (0, 0, 0, 84, 1), (2, 0, 0, 84, 2), (0, 2, 0, 84, 1), (2, 2, 1, 84, 2)]
    seeds = {
        "triangle.kmd": model([triangle], [0xFFFFFFFF, 0x0000FF], [(0, 0), (0, 0), (1, 0), (0, 1)]),
        "strip-two-frames.kmd": model([strip, strip], [0xFFFFFFFE, 0x00FF00, 0xFF0000],
                                      [(0, 0), (0, 0), (1, 0), (0, 1), (1, 1)]),
        "fan.kmd": model([[(0, 0, 0, 0, 0)] + triangle[1:] + [(1, 3, 2, 7, 1)]], [0xFFFFFFFD, 0x808080], []),
        "empty.kmd": model([], [], []),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
