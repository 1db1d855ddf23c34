#!/usr/bin/env python3
"""Instructions per presented frame from a callgrind run of the game.

The run dumps its counts before every entry into the frame command (one dump
file per presented frame, main thread only). This script reads the dumps,
skips those of the start-up (until the game has loaded its pictures), takes
off each frame's wait for the next frame time, and reports the mean and the
maximum per frame, with where the instructions of the heaviest frame and of
the whole session go.

Two corrections bring the x86 counts to what the handheld's CPU executes:
- The blitter's operations run in the handheld's hardware: the simulated
  board's work behind each register access is taken off, and every access
  counts as the one store (or load) the CPU makes.
- x86 clears large blocks with a repeated byte store, which callgrind counts
  once per byte; the handheld clears them a 32-bit word at a time, so those
  clears (memset called from the functions given by --word-clear) count one
  instruction per 4 bytes.

Usage: frame_costs.py DUMP_PREFIX [--wait-caller REGEX] [--wait-callee REGEX]
       [--startup REGEX] [--board REGEX] [--word-clear REGEX]
       [--limit N] [--top N]
DUMP_PREFIX is the --callgrind-out-file of the run; the main thread's dumps
are DUMP_PREFIX.<n>-01 (with --separate-threads=yes).
"""

import argparse
import glob
import re
import sys
from collections import defaultdict


class Dump:
    """One callgrind dump: totals, self cost and inclusive cost per function."""

    def __init__(self, path):
        self.path = path
        self.total = 0
        self.self_cost = defaultdict(int)
        self.inclusive = defaultdict(int)
        self.call_cost = defaultdict(int)  # (caller, callee) -> inclusive cost
        self.call_counts = defaultdict(int)  # (caller, callee) -> calls
        self._parse()

    def _parse(self):
        names = {}
        current = None
        pending_call = False
        call_target = None

        def name_of(spec):
            # "(12) name" defines id 12; "(12)" refers to it; else a plain name.
            m = re.match(r"\((\d+)\)(?:\s+(.*))?$", spec)
            if not m:
                return spec
            if m.group(2) is not None:
                names[m.group(1)] = m.group(2)
            return names.get(m.group(1), spec)

        with open(self.path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line:
                    continue
                if line.startswith("summary:") or line.startswith("totals:"):
                    self.total = int(line.split()[1])
                    continue
                if line.startswith("fn="):
                    current = name_of(line[3:])
                    continue
                if line.startswith("cfn="):
                    call_target = name_of(line[4:])
                    continue
                if line.startswith("calls="):
                    pending_call = True
                    self.call_counts[(current, call_target)] += int(line[6:].split()[0])
                    continue
                if line[0] in "0123456789+-*":
                    fields = line.split()
                    if len(fields) < 2 or current is None:
                        pending_call = False
                        continue
                    cost = int(fields[1])
                    if pending_call:
                        # The cost line after calls= is the call's inclusive
                        # cost, charged to the caller's inclusive cost.
                        if call_target != current:
                            self.inclusive[current] += cost
                        self.call_cost[(current, call_target)] += cost
                        pending_call = False
                    else:
                        self.self_cost[current] += cost
                        self.inclusive[current] += cost
                    continue
                # fl=, fi=, fe=, ob=, cob=, positions:, events: and the like.


def dump_number(path):
    m = re.search(r"\.(\d+)-\d+$", path)
    return int(m.group(1)) if m else 0


def call_cost(dump, caller, callee):
    """Inclusive cost of the calls from functions matching caller to those
    matching callee."""
    return sum(cost for (a, b), cost in dump.call_cost.items()
               if a and b and caller.search(a) and callee.search(b))


def call_count(dump, caller, callee):
    """Number of calls from functions matching caller to those matching
    callee."""
    return sum(count for (a, b), count in dump.call_counts.items()
               if a and b and caller.search(a) and callee.search(b))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("prefix")
    parser.add_argument("--wait-caller", default=r"OpenGLRainbows::PresentFrame\(",
                        help="the function that waits for the next frame time")
    parser.add_argument("--wait-callee", default=r"OpenGLRainbows::Now\(|ClockMilliseconds|platform::GetTimeOfDay",
                        help="the clock read its wait loop repeats (taken off)")
    parser.add_argument("--board", default=r"^platform::(BlitWrite32|BlitRead32)\(",
                        help="register accesses of the simulated board whose work the handheld does in hardware "
                             "(the blitter's operations), taken off and reported apart")
    parser.add_argument("--startup", default=r"^Lire\(",
                        help="a function of the start-up; frames up to its dump are skipped")
    parser.add_argument("--word-clear", default=r"^OpenGLRainbows::PresentFrame\(",
                        help="functions whose memset (the depth-buffer clear) counts one instruction per word")
    parser.add_argument("--limit", type=int, default=1000000, help="instructions a frame may take")
    parser.add_argument("--top", type=int, default=12)
    parser.add_argument("--frame-ms", type=float, default=1000.0 / 60.0)
    args = parser.parse_args()

    paths = sorted(glob.glob(args.prefix + ".*-01"), key=dump_number)
    if not paths:
        sys.exit("frame_costs: no dumps found for " + args.prefix)
    wait_caller = re.compile(args.wait_caller)
    wait_callee = re.compile(args.wait_callee)
    board = re.compile(args.board)
    not_board = re.compile(r"^(?!platform::)")
    word_clear = re.compile(args.word_clear)
    memset = re.compile(r"^(__)?memset")
    startup = re.compile(args.startup)

    dumps = [Dump(p) for p in paths]
    first = 0
    for i, d in enumerate(dumps):
        if any(startup.search(name) for name in d.self_cost.keys() | d.inclusive.keys()):
            first = i + 1
    frames = dumps[first:]
    if not frames:
        sys.exit("frame_costs: no frame after the start-up")

    costs = []
    boards = []
    clears = []
    totals = []
    for d in frames:
        waited = call_cost(d, wait_caller, wait_callee)
        # The simulated work behind each register access goes; the access
        # itself stays as one instruction.
        hardware = call_cost(d, not_board, board) - call_count(d, not_board, board)
        byte_clear = call_cost(d, word_clear, memset)
        word_saving = byte_clear - byte_clear // 4
        costs.append((d.total - waited - hardware - word_saving, waited, d))
        boards.append(hardware)
        clears.append(word_saving)
        totals.append(d.total)
    mean = sum(c for c, _, _ in costs) / len(costs)
    heaviest = max(costs, key=lambda c: c[0])
    waits = [w for _, w, _ in costs]

    def line(title, values):
        print(f"{title:<34}mean {sum(values) / len(values):>12,.0f}   max {max(values):>12,}")

    print(f"frames measured: {len(costs)} (after {first} start-up dumps), main thread")
    line("all instructions per frame:", totals)
    line("  frame wait (clock reads):", waits)
    line("  simulated blitter operations:", boards)
    line("  byte-wise clears as words, saved:", clears)
    line("CPU instructions per frame:", [c for c, _, _ in costs])
    print(f"heaviest frame: dump {dump_number(heaviest[2].path)}, {heaviest[0]:,} CPU instructions; "
          f"limit {args.limit:,} -> {'OK' if heaviest[0] < args.limit else 'OVER'}")

    def report(title, self_cost, total):
        print(f"\n{title}")
        for name, cost in sorted(self_cost.items(), key=lambda kv: -kv[1])[: args.top]:
            print(f"  {100.0 * cost / max(total, 1):5.1f}%  {cost:>12,}  {name}")

    report("heaviest frame, by function (self cost, board included):", heaviest[2].self_cost, heaviest[2].total)
    session = defaultdict(int)
    session_total = 0
    for _, _, d in costs:
        session_total += d.total
        for name, cost in d.self_cost.items():
            session[name] += cost
    report("whole session, by function (self cost, board included):", session, session_total)
    cpu = {name: cost for name, cost in session.items() if not name.startswith("platform::")}
    report("whole session, CPU side only (the simulated board's functions left out):", cpu, sum(cpu.values()))

    # Where a frame goes at the level of the game's own subs.
    subs = ["PlayTurn()", "Affiche()", "Choix_jeux()", "Fin()", "Selection()", "ShowFrame()",
            "DrawSpriteRotated(double, double, double, double)", "PrintText(StringValue const&, double, double)",
            "DrawSprite(double, double, double)"]
    print("\nwhole session, inclusive cost per frame of the main steps:")
    for sub in subs:
        total = sum(d.inclusive.get(sub, 0) for _, _, d in costs)
        print(f"  {total / len(costs):>12,.0f}  {sub}")
    report_audio(args.prefix, args.frame_ms)
    return 0 if heaviest[0] < args.limit else 1


def report_audio(prefix, frame_ms):
    """The audio thread (SDL_mixer: music decoding and mixing) runs on the
    wall clock, not on the game's frames: its cost per frame is estimated
    from the MP3 frames it decoded (1152 samples at 44.1 kHz each)."""
    for path in sorted(glob.glob(prefix + "-0[2-9]")):
        dump = Dump(path)
        decoded = sum(count for (caller, callee), count in dump.call_counts.items()
                      if callee and callee.startswith("mad_synth_frame"))
        print(f"\nthread {path[-2:]}: {dump.total:,} instructions", end="")
        if decoded:
            seconds = decoded * 1152 / 44100.0
            per_frame = dump.total / seconds * frame_ms / 1000.0
            print(f" for {seconds:.2f} s of music ({decoded} MP3 frames decoded):"
                  f" about {per_frame:,.0f} instructions per {frame_ms:.2f} ms frame")
        else:
            print()


if __name__ == "__main__":
    sys.exit(main())
