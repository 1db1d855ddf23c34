#!/usr/bin/env python3
"""Writes a long touch-control session for soak runs: the game played over
and over for a given number of presented frames.

Each round of 420 frames deals, draws with nothing held, touches the
cash-out button (it acts only when it is offered, after a hand that left
the credit above the high score), presses SELECT (between games it sets the
saved score back to 10, so later wins are cashed out again) and touches the
replay button (it acts only when the game is over). Over many rounds the
game loops through deals, draws, wins, cash-outs, game overs and replays.

Usage: make_soak_session.py FRAMES OUT
"""

import sys

DEAL = (130, 216)
DRAW = (190, 216)
CASH_OUT = (56, 106)
REPLAY = (220, 192)
ROUND = 420


def lines(frames):
    out = ["# Soak session: rounds of deal, draw, cash-out, SELECT and replay "
           "(tools/sessions/make_soak_session.py).",
           "frame 5: buttons A   # touch control",
           "frame 6: buttons"]

    def touch(frame, place, what):
        out.append(f"frame {frame}: touch {place[0]} {place[1]}   # {what}")
        out.append(f"frame {frame + 4}: release")

    start = 100
    while start + ROUND <= frames:
        touch(start, DEAL, "deal")
        touch(start + 110, DRAW, "draw")
        touch(start + 230, CASH_OUT, "cash-out, when offered")
        out.append(f"frame {start + 350}: buttons SELECT   # between games: saved score 10")
        out.append(f"frame {start + 353}: buttons")
        touch(start + 370, REPLAY, "replay, when the game is over")
        start += ROUND
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[2], "w", encoding="ascii") as f:
        f.write("\n".join(lines(int(sys.argv[1]))) + "\n")


if __name__ == "__main__":
    main()
