#!/usr/bin/env python3
"""Writes button-session.txt: a whole game played with the buttons.

The route moves the pointer with the stick (two pixels a frame per held
direction) and presses B; it starts by pushing the pointer into the
bottom-left corner, so every later position is exact. Frame numbers are
presented frames of a run on the virtual clock. The frames worth a look are
written into the script as "# capture NAME: FRAME" comments; the whole-game
test compares those frames with its golden pictures.

Run it again after changing the route, then regenerate the golden pictures
(tools/update-golden.sh).
"""

import os
import sys


class Route:
    def __init__(self, frame, x, y):
        self.frame = frame
        self.x, self.y = x, y
        self.lines = []
        self.captures = []

    def emit(self, what, comment=""):
        self.lines.append(f"frame {self.frame}: {what}" + (f"   # {comment}" if comment else ""))

    def hold(self, buttons, frames, comment=""):
        self.emit("buttons " + buttons, comment)
        self.frame += frames

    def idle(self, frames, comment=""):
        self.emit("buttons", comment)
        self.frame += frames

    def move(self, tx, ty, comment=""):
        dx, dy = tx - self.x, ty - self.y
        assert dx % 2 == 0 and dy % 2 == 0, (tx, ty)
        diagonal = min(abs(dx), abs(dy)) // 2
        if diagonal:
            name = ("DOWN" if dy > 0 else "UP") + "-" + ("RIGHT" if dx > 0 else "LEFT")
            self.hold(name, diagonal, comment)
            comment = ""
        if abs(dx) // 2 > diagonal:
            self.hold("RIGHT" if dx > 0 else "LEFT", abs(dx) // 2 - diagonal, comment)
            comment = ""
        if abs(dy) // 2 > diagonal:
            self.hold("DOWN" if dy > 0 else "UP", abs(dy) // 2 - diagonal, comment)
        self.x, self.y = tx, ty

    def press(self, frames, comment=""):
        self.hold("B", frames, comment)
        self.idle(1)

    def capture(self, name, offset=0):
        self.captures.append((name, self.frame + offset))


# Pointer places (top-left of the pointer picture) over the table's buttons.
PLUS = (72, 214)
MINUS = (46, 214)
DEAL = (130, 216)
DRAW = (190, 216)
DRAW_LEFT_END = (170, 216)
CASH_OUT = (56, 106)
REPLAY = (220, 192)
QUIT = (220, 170)
CARD = {1: (30, 150), 3: (150, 150), 4: (210, 150)}
# The bet buttons are examined every 140 ms: a press of 9 frames meets
# exactly one examination.
BET_PRESS = 9


def build():
    r = Route(5, 212, 78)
    r.capture("title", -1)
    r.press(1, "title: B chooses button control")
    r.hold("DOWN-LEFT", 110, "the pointer into the bottom-left corner")
    r.x, r.y = 0, 240
    r.move(*PLUS, "to the plus button")
    r.press(BET_PRESS, "bet 2")
    r.capture("bet", 1)
    r.move(*DEAL, "to the deal button")
    r.press(2, "hand 1: deal")
    r.capture("reveal", 20)
    r.move(*CARD[3], "to card 3")
    r.idle(10)
    r.press(2, "hold card 3")
    r.move(*CARD[4], "to card 4")
    r.press(2, "hold card 4")
    r.capture("held", 20)
    r.move(*DRAW, "to the draw button")
    r.press(2, "draw")
    r.idle(80, "the hand is over")
    r.move(*MINUS, "to the minus button")
    r.press(BET_PRESS, "bet 1")
    for hand in (2, 3):
        r.move(*DEAL, "to the deal button")
        r.press(2, f"hand {hand}: deal")
        r.idle(90)
        r.move(*DRAW, "to the draw button")
        r.press(2, "draw, nothing held")
        r.idle(80)
    r.move(*DEAL, "to the deal button")
    r.press(2, "hand 4: deal")
    r.move(*CARD[1], "to card 1")
    r.idle(50)
    r.press(2, "hold card 1")
    r.move(*CARD[3], "to card 3")
    r.press(2, "hold card 3")
    r.move(*DRAW_LEFT_END, "to the left end of the draw button")
    r.press(2, "draw: two pairs")
    r.move(*PLUS, "to the plus button before the payment")
    r.press(BET_PRESS, "bet 2: the win is still paid on the bet of 1")
    r.idle(30)
    r.capture("paid")
    r.idle(40)
    r.move(*CASH_OUT, "to the cash-out button")
    r.press(2, "cash-out")
    r.idle(100, "the bet falls to the spent credit: game over")
    r.capture("gameover")
    r.move(*REPLAY, "to the replay button")
    r.press(2, "replay")
    r.capture("replay", 5)
    r.move(*PLUS, "to the plus button")
    r.hold("B", 110, "bet 10")
    r.idle(1)
    r.move(*DEAL, "to the deal button")
    r.press(2, "hand 5: deal, the whole credit")
    r.idle(90)
    r.move(*DRAW, "to the draw button")
    r.press(2, "draw, nothing held: the credit is spent")
    r.idle(100)
    r.capture("lastgameover")
    r.move(*QUIT, "to the quit button")
    r.press(2, "quit")
    return r


def main():
    r = build()
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "button-session.txt")
    with open(out, "w", encoding="ascii") as f:
        f.write("# A whole game with button control: title, bet, five hands (holds,\n")
        f.write("# draws, a win paid on the staked bet), cash-out, game over, replay and\n")
        f.write("# quit. Written by make_button_session.py; frames are presented frames.\n")
        for name, frame in r.captures:
            f.write(f"# capture {name}: {frame}\n")
        f.write("\n".join(r.lines) + "\n")
    print(out, file=sys.stderr)


if __name__ == "__main__":
    main()
