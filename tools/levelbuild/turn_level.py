#!/usr/bin/env python3
"""Turns a level source (and its replay) by quarter turns, gravity included.

    turn_level.py SRC.txt OUT.txt TURNS [REPLAY IN OUT LEVELPATH]

The creature's rules are the same in every direction (it clings, steers and
jumps relative to its surface; only the fall follows gravity), so a level
turned together with its gravity plays the same with the steering keys
turned along: a starting point for levels with strange gravity, edited by
hand afterwards. Clouds and rotaters are refused: they only lie and move
horizontally. One turn maps (x, y) to (y, -x) with y pointing down, so what
was down points right."""

import sys

KEYS = ["moveRight", "moveUp", "moveLeft", "moveDown"]  # each turn: one step on


def turn(x, y, turns):
    for _ in range(turns % 4):
        x, y = y, -x
    return x, y


def num(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def turn_source(text, turns):
    out = []
    gravity = turn(0.0, 10.0, turns)
    saw_gravity = False
    for line in text.splitlines():
        body, _, comment = line.partition("#")
        w = body.split()
        if not w:
            out.append(line)
            continue
        key, a = w[0], w[1:]
        if key in ("cloud", "rotater"):
            raise SystemExit("cannot turn a %s" % key)
        if key in ("spawn", "goal", "friend", "spike"):
            x, y = turn(float(a[0]), float(a[1]), turns)
            out.append("%s %s %s" % (key, num(x), num(y)))
        elif key in ("bounds", "box", "frame"):
            x1, y1 = turn(float(a[0]), float(a[1]), turns)
            x2, y2 = turn(float(a[2]), float(a[3]), turns)
            out.append("%s %s %s %s %s" % (key, num(min(x1, x2)), num(min(y1, y2)), num(max(x1, x2)), num(max(y1, y2))))
        elif key == "ground":
            pts = [turn(*(float(v) for v in p.split(",")), turns) for p in a]
            out.append("ground " + " ".join("%s,%s" % (num(x), num(y)) for x, y in pts))
        elif key == "gravity":
            gx, gy = turn(float(a[0]), float(a[1]), turns)
            out.append("gravity %s %s" % (num(gx), num(gy)))
            saw_gravity = True
        else:
            out.append(line)
    if not saw_gravity:
        out.append("gravity %s %s" % (num(gravity[0]), num(gravity[1])))
    return "\n".join(out) + "\n"


def turn_replay(text, turns, level):
    out = []
    for line in text.splitlines():
        w = line.split()
        if w and w[0] == "level":
            out.append("level " + level)
        elif w and w[0] == "hold":
            keys = [KEYS[(KEYS.index(k) + turns) % 4] for k in w[1:-1]]
            out.append(" ".join(["hold"] + keys + [w[-1]]))
        else:
            out.append(line)
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    turns = int(argv[3])
    with open(argv[1]) as f:
        text = turn_source(f.read(), turns)
    with open(argv[2], "w") as f:
        f.write(text)
    if len(argv) >= 8 and argv[4] == "REPLAY":
        with open(argv[5]) as f:
            text = turn_replay(f.read(), turns, argv[7])
        with open(argv[6], "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
