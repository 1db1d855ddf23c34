#!/usr/bin/env python3
"""Writes the unit cube (corners at +-0.5, one colour per face) as a binary
and a text model file into the folder given as the only argument:
cube.kmd (binary) and cube-text.kmd (text). Written from the file layouts
alone, so the tests read files that the code under test never wrote.

The scene's models are wound clockwise seen from outside: the culling of
back faces keeps those triangles, and smoothed normals point outward."""
import os
import struct
import sys

# Faces: outward normal index into the normal table, colour 0xBBGGRR and the
# four corners counter-clockwise seen from outside (-1 or +1 per axis); the
# triangles take them the other way round.
FACES = [
    (5, 0x0000FF, [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]),        # +z red
    (84, 0x00FF00, [(1, -1, -1), (-1, -1, -1), (-1, 1, -1), (1, 1, -1)]),   # -z green
    (52, 0xFF0000, [(1, -1, 1), (1, -1, -1), (1, 1, -1), (1, 1, 1)]),       # +x blue
    (143, 0x00FFFF, [(-1, -1, -1), (-1, -1, 1), (-1, 1, 1), (-1, 1, -1)]),  # -x yellow
    (32, 0xFF00FF, [(-1, 1, 1), (1, 1, 1), (1, 1, -1), (-1, 1, -1)]),       # +y magenta
    (104, 0xFFFF00, [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)]),  # -y cyan
]
CORNER_UV = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
# Clockwise from outside, as the text form's fan over the corners a, d, c, b.
TRIANGLES = [0, 3, 2, 0, 2, 1]


def binary_cube():
    words = [0xFFFFFFFF] + [colour for _, colour, _ in FACES]
    pairs = [(0.0, 0.0)]
    vertices = [(0, 0, 0, 0, 0)]  # the list command entry
    for face, (normal, _, corners) in enumerate(FACES):
        for corner in TRIANGLES:
            # origin 1 and scale 0.5: byte 0 is -0.5, byte 2 is +0.5.
            x, y, z = (c + 1 for c in corners[corner])
            vertices.append((x, y, z, normal, face + 1))
            pairs.append(CORNER_UV[corner])
    out = struct.pack("<I", 0x00C6B317) + struct.pack("<d", 1.02)
    out += struct.pack("<iii", 1, len(words), len(pairs))
    out += b"".join(struct.pack("<I", w) for w in words)
    out += b"".join(struct.pack("<ff", u, v) for u, v in pairs)
    out += struct.pack("<i", len(vertices)) + struct.pack("<6f", 1, 1, 1, 0.5, 0.5, 0.5)
    out += b"".join(bytes(v) for v in vertices)
    return out


def text_cube():
    def index(corner):
        x, y, z = corner
        return (x > 0) + 2 * (y > 0) + 4 * (z > 0)

    lines = ["KMDA 1.1  # the unit cube", str(len(CORNER_UV))]
    lines += ["%g %g" % uv for uv in CORNER_UV]
    lines.append(str(len(FACES)))
    for _, colour, corners in FACES:
        rgb = (colour & 255, (colour >> 8) & 255, (colour >> 16) & 255)
        order = [0, 3, 2, 1]  # clockwise from outside
        corner_text = " ".join("%d %d" % (index(corners[i]), i) for i in order)
        lines.append("%d %d %d 4  %s" % (rgb + (corner_text,)))
    lines.append("1")
    lines.append("8")
    for i in range(8):
        x, y, z = ((i & 1) * 2 - 1, ((i >> 1) & 1) * 2 - 1, ((i >> 2) & 1) * 2 - 1)
        lines.append("%g %g %g  %g %g %g" % (x / 2, y / 2, z / 2, x * 0.57735, y * 0.57735, z * 0.57735))
    return ("\n".join(lines) + "\n").encode()


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "cube.kmd"), "wb") as f:
        f.write(binary_cube())
    with open(os.path.join(folder, "cube-text.kmd"), "wb") as f:
        f.write(text_cube())


if __name__ == "__main__":
    main()
