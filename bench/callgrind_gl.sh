#!/usr/bin/env bash
# Instructions per pixel and per triangle of the GL pipeline scenes
# (bench/GlScenes.h), inline path and span path, measured with callgrind:
# the whole front end (array draw, vertex stages, clipping, projection) and
# the rasterizer are counted. Reports each scene beside the goals where
# there is one. Pixel rates: the GlScene benchmarks of bench/benchmarks.
#
# Usage: bench/callgrind_gl.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
command -v valgrind >/dev/null || { echo "callgrind_gl: valgrind is not installed" >&2; exit 2; }
[ -x "$build/bench/gl_scene_costs" ] || cmake --build "$build" --target gl_scene_costs >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$build/bench/gl_scene_costs" >"$work/scenes.txt" 2>"$work/valgrind.log" || {
  tail -20 "$work/valgrind.log" >&2
  exit 2
}
python3 - "$work" <<'PY'
import glob, re, sys
work = sys.argv[1]
scenes = [line.rstrip("\n").split("\t") for line in open(f"{work}/scenes.txt")]
# One dump a scene, in order (callgrind numbers them .1, .2, ...).
dumps = sorted(glob.glob(f"{work}/cg.out.*"), key=lambda p: int(p.rsplit(".", 1)[1]))
totals = []
for path in dumps:
    text = open(path).read()
    m = re.search(r"^totals:\s+(\d+)", text, re.M) or re.search(r"^summary:\s+(\d+)", text, re.M)
    totals.append(int(m.group(1)))
goals = {"64x64-textured quad, depth": ("pixel", 37), "10,000 textured 20-pixel triangles, depth": ("triangle", 2158),
         "32x32 textured Gouraud mesh, 4 layers front to back": ("pixel", 66)}
print(f"{'path':7} {'instr/pixel':>12} {'instr/triangle':>15}  scene (goal)")
for (path, pixels, triangles, repeats, name), total in zip(scenes, totals):
    per_draw = total / int(repeats)
    per_pixel = per_draw / int(pixels)
    per_triangle = per_draw / int(triangles)
    goal = goals.get(name)
    note = f" (goal {goal[1]} per {goal[0]})" if goal else ""
    print(f"{path:7} {per_pixel:12.1f} {per_triangle:15.0f}  {name}{note}")
PY
