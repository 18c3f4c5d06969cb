#!/usr/bin/env python3
"""Builds the game's level files and the pictures of their ground.

    build_levels.py SRC_DIR DATA_DIR [LEVEL ...]

reads levels/src/0C_0L.txt (C chapter, L level) and writes DATA_DIR/0C/0C_0L.lvl
with the ground pictures beside it (0C/0C_0L-ground-K.png, and 0C/ground-fill.png
shared by every square of deep rock in the chapter). With LEVEL names
("01_03") only those are built. Output is deterministic: the same sources give
the same bytes.

Source format: one statement per line, '#' starts a comment, lengths in
metres, y pointing down (as in the game); the statements and what each takes
are read from statements.txt beside this file:

    spawn X Y               the creature's start
    goal X Y                the goal bubble
    bounds X1 Y1 X2 Y2      the playable rectangle (leaving it pops)
    friend X Y              one of the five friends, in order
    ground X,Y X,Y ...      solid ground: any simple polygon, concave allowed
    box X1 Y1 X2 Y2         solid ground: a rectangle
    frame X1 Y1 X2 Y2       solid rock left of, right of and above the
                            rectangle, reaching past what the camera shows
    spike X Y               a hazard (pops within 1.6 m of its centre)
    cloud X Y               a cloud that vanishes once jumped off
    rotater X Y RANGE       a platform shuttling along x, RANGE m each way
    gravity GX GY           the world's gravity (default 0 10)
    prop NAME X Y [SCALE]   a kit decoration standing at X Y (its foot); in
                            chapter 1 also a control sign (sign-steer ...)
    nodecor                 no decorations scattered by the builder

Everything the sources leave out comes from the chapter: background colour,
music, the backdrop (layer 0), the far scenery row (layer 1), the friends'
bubbles (first pictures of layer 3) and the style of the ground.
"""

import collections
import hashlib
import math
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "art"))

import geometry  # noqa: E402
import kit  # noqa: E402

PX = 100.0  # pixels per metre
# Picture pixels per world pixel of the ground pictures: the scale the world
# shows at in the 960 x 620 window, so the ground keeps every pixel that
# window shows while a level's pictures stay within the texture budget.
GROUND_SCALE = 0.375
# Largest ground picture side, picture pixels: a tile spans 1024 world pixels,
# a whole number of the ground pattern's 512-pixel repeats.
TILE = 384
# How far past the bounds the camera can show, metres: its centre follows the
# creature, which pops 0.41 m outside the bounds, and it shows half of the
# 25.6 x 16.5 m view around it. Scenery must reach this far.
VIEW_MARGIN_X = 13.3
VIEW_MARGIN_Y = 8.8


class SourceError(Exception):
    """What is wrong with a source: one line per problem, each naming the
    file and, where it has one, the line and column ("PATH:LINE:COL: what")."""

    def __init__(self, problems):
        if isinstance(problems, str):
            problems = [problems]
        super().__init__("\n".join(problems))
        self.problems = list(problems)


def read_statements(path=os.path.join(HERE, "statements.txt")):
    """The statements a source may hold, as the shared table gives them:
    {keyword: what it takes ("X Y", "" for nothing)}."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                table[words[0]] = " ".join(words[1:])
    return table


STATEMENTS = read_statements()
# What each statement takes, as its messages say it.
SHAPES = {key: shape or "no numbers" for key, shape in STATEMENTS.items()}
# How many numbers a statement of numbers only takes (ground and prop have
# their own words).
ARITY = {key: len(shape.split()) for key, shape in STATEMENTS.items()
         if not re.search(r"[,.\[]|NAME", shape)}
# A number as the sources write it: decimal, an exponent allowed.
NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\Z", re.ASCII)


# Where a statement stands in its source: 1-based line and column and its
# keyword; NOWHERE for what the builder adds on its own.
Place = collections.namedtuple("Place", "line column keyword")
NOWHERE = Place(0, 0, "")


def place_text(place):
    """As the --lines file gives it: "LINE COLUMN KEYWORD", or "0"."""
    return "%d %d %s" % place if place.line else "0"


def source_lines(path, shown, problems):
    """The source's lines as text. A line that is not UTF-8 is read as empty
    and said in `problems` with its line and column; a file that is no text
    at all is refused where it stops being text."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise SourceError("%s: cannot be read: %s" % (shown, e.strerror or e))
    lines = raw.split(b"\n")
    # A zero byte is in no text: a picture or a program, said once, where the
    # first byte that is not text lies.
    binary = b"\0" in raw
    out = []
    bad = []
    for lineno, line in enumerate(lines, 1):
        try:
            text = line.decode("utf-8")
            stop = text.find("\0")
        except UnicodeDecodeError as e:
            text, stop = "", len(line[:e.start].decode("utf-8", "replace"))
            if not binary:
                bad.append("%s:%d:%d: not UTF-8 text (byte 0x%02x): save the file as UTF-8"
                           % (shown, lineno, stop + 1, line[e.start]))
        if binary and stop >= 0:
            raise SourceError("%s:%d:%d: not a text file (a picture or a program?)" % (shown, lineno, stop + 1))
        out.append(text)
    problems.extend(bad)
    if out and out[-1] == "":
        out.pop()  # after the last newline
    return out


def _words(line):
    """The statement's words with their 1-based columns, comment cut off;
    only ASCII blanks part words, as in the editor's reader."""
    text = line.split("#", 1)[0]
    return [(m.group(0), m.start() + 1) for m in re.finditer(r"\S+", text, re.ASCII)]


def parse_source(path, shown=None):
    """The level a source describes; every problem in it at once raises a
    SourceError. `shown` is the name its messages give the file (default:
    `path`). lv["at"] holds the Place of each statement read, by what it
    became ("friends": one per friend, "ground": one per outline)."""
    shown = path if shown is None else shown
    lv = dict(spawn=None, goal=None, bounds=None, friends=[], ground=[], spikes=[], clouds=[],
              rotaters=[], gravity=None, props=[], nodecor=False,
              at=dict(spawn=NOWHERE, goal=NOWHERE, bounds=NOWHERE, gravity=NOWHERE, friends=[],
                      spikes=[], clouds=[], rotaters=[], props=[], ground=[]))
    problems = []
    seen = set()
    friend_lines = []  # every friend statement, refused ones too: each counts
    for lineno, line in enumerate(source_lines(path, shown, problems), 1):
        words = _words(line)
        if not words:
            continue
        (key, keycol), args = words[0], words[1:]
        seen.add(key)
        here = Place(lineno, keycol, key)
        if key == "friend":
            friend_lines.append(here)
        try:
            statement(lv, here, args)
        except StatementError as e:
            problems.append("%s:%d:%d: %s" % (shown, lineno, e.column or keycol, e))
    # What the whole source lacks is said at its first line: the editor
    # selects it like any other.
    for need in ("spawn", "goal", "bounds"):
        if lv[need] is None and need not in seen:
            problems.append("%s:1:1: no %s (%s %s)" % (shown, need, need, SHAPES[need]))
    if len(friend_lines) != 5:
        # At the sixth friend, or at the last one when there are fewer.
        place = friend_lines[min(5, len(friend_lines) - 1)] if friend_lines else Place(1, 1, "")
        problems.append("%s:%d:%d: %d friends, a level has five"
                        % (shown, place.line, place.column, len(friend_lines)))
    if problems:
        raise SourceError(problems)
    return lv


class StatementError(Exception):
    """What is wrong with one statement, at the column of the word at fault
    (None: at its keyword)."""

    def __init__(self, what, column=None):
        super().__init__(what)
        self.column = column


def statement(lv, here, args):
    """Reads one statement, its keyword at `here`, into the level."""
    key = here.keyword
    at = lv["at"]
    if key not in STATEMENTS:
        raise StatementError("unknown statement %r" % key)

    def number(word, column):
        if not NUMBER.match(word):
            raise StatementError("%r is not a number (%s %s)" % (word, key, SHAPES[key]), column)
        v = float(word)
        if not math.isfinite(v):
            raise StatementError("%r is not a finite number" % word, column)
        return v

    def numbers(n, first=0):
        if len(args) - first < n:
            raise StatementError("%s needs %s" % (key, SHAPES[key]))
        return [number(w, c) for w, c in args[first:first + n]]

    if key in ARITY and len(args) > ARITY[key]:
        word, column = args[ARITY[key]]
        raise StatementError("%r after %s %s" % (word, key, SHAPES[key]), column)
    if key in ("spawn", "goal", "gravity"):
        lv[key] = tuple(numbers(2))
        at[key] = here
    elif key == "bounds":
        x1, y1, x2, y2 = numbers(4)
        lv["bounds"] = (min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2))
        at[key] = here
    elif key == "friend":
        lv["friends"].append(tuple(numbers(2)))
        at["friends"].append(here)
    elif key == "ground":
        if len(args) < 3:
            raise StatementError("ground needs three corners or more (%s)" % SHAPES[key])
        pts = []
        for word, column in args:
            parts = word.split(",")
            if len(parts) != 2 or not all(NUMBER.match(part) for part in parts):
                raise StatementError("%r is not a corner X,Y" % word, column)
            pts.append((number(parts[0], column), number(parts[1], column)))
        lv["ground"].append(pts)
        at["ground"].append(here)
    elif key in ("box", "frame"):
        x1, y1, x2, y2 = numbers(4)
        if x1 == x2 or y1 == y2:
            raise StatementError("%s X1 Y1 X2 Y2 with no area" % key)
        if key == "box":
            lv["ground"].append([(x1, y1), (x2, y1), (x2, y2), (x1, y2)])
            at["ground"].append(here)
        else:
            x1, x2 = min(x1, x2), max(x1, x2)
            y1, y2 = min(y1, y2), max(y1, y2)
            far = 30.0
            lv["ground"].append([(x1 - far, y1 - far), (x1, y1 - far), (x1, y2 + far), (x1 - far, y2 + far)])
            lv["ground"].append([(x2, y1 - far), (x2 + far, y1 - far), (x2 + far, y2 + far), (x2, y2 + far)])
            lv["ground"].append([(x1, y1 - far), (x2, y1 - far), (x2, y1), (x1, y1)])
            at["ground"].extend([here] * 3)
    elif key == "spike":
        lv["spikes"].append(tuple(numbers(2)))
        at["spikes"].append(here)
    elif key == "cloud":
        lv["clouds"].append(tuple(numbers(2)))
        at["clouds"].append(here)
    elif key == "rotater":
        x, y, rng = numbers(3)
        if rng < 0:
            raise StatementError("a rotater's RANGE is not negative", args[2][1])
        lv["rotaters"].append((x, y, rng))
        at["rotaters"].append(here)
    elif key == "prop":
        if not args:
            raise StatementError("prop needs %s" % SHAPES[key])
        if len(args) > 4:
            raise StatementError("%r after prop %s" % (args[4][0], SHAPES[key]), args[4][1])
        x, y = numbers(2, 1)
        scale = number(*args[3]) if len(args) > 3 else 1.0
        if scale <= 0:
            raise StatementError("a prop's SCALE is above zero", args[3][1])
        # The kit is the builder's alone: the editor's reader takes any name.
        if args[0][0] not in kit.SIZES:
            raise StatementError("no kit picture %r" % args[0][0], args[0][1])
        lv["props"].append((args[0][0], x, y, scale))
        at["props"].append(here)
    elif key == "nodecor":
        lv["nodecor"] = True
    else:
        raise StatementError("the builder has no rule for %r" % key)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise SourceError("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


# What the game may hold decoded at once: one level's pictures plus the fixed
# pictures (every PNG under Common/ and menu/), in bytes of RGBA pixels.
TEXTURE_BUDGET = 64000000
FIXED_PICTURE_DIRS = ("Common", "menu")


def decoded_bytes(path):
    w, h = png_size(path)
    return w * h * 4


def fixed_pictures(data_dir):
    found = set()
    for sub in FIXED_PICTURE_DIRS:
        for root, _, files in os.walk(os.path.join(data_dir, sub)):
            found.update(os.path.normpath(os.path.join(root, f)) for f in files if f.endswith(".png"))
    return found


def texture_bytes(data_dir, level_path, fixed=None):
    """Decoded bytes of the level's pictures and the fixed pictures, each
    distinct file once (a level names its tiles and kit pictures many times)."""
    files = set(fixed_pictures(data_dir) if fixed is None else fixed)
    with open(level_path, encoding="utf-8") as f:
        for line in f:
            files.update(os.path.normpath(os.path.join(data_dir, word)) for word in line.split() if word.endswith(".png"))
    return sum(decoded_bytes(p) for p in files)


def num(v):
    """A number as the level file writes it: short, no '-0'."""
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Writer:
    """The level's records, each with the Place in the source it comes from."""

    def __init__(self):
        self.lines = []
        self.places = []
        self.src = NOWHERE  # where the records written now come from

    def rec(self, *fields):
        self.lines.append(" ".join(num(f) if isinstance(f, float) else str(f) for f in fields))
        self.places.append(self.src)

    def text(self):
        return "\n".join(self.lines) + "\n"


def polygon_record(w, keyword, point_word, piece, head=()):
    """One convex piece as a record at its rounded centre, vertices relative."""
    cx = round(sum(x for x, _ in piece) / len(piece), 2)
    cy = round(sum(y for _, y in piece) / len(piece), 2)
    rel = [(round(x - cx, 3), round(y - cy, 3)) for x, y in piece]
    rel = geometry.clean(rel)
    if len(rel) < 3 or not geometry.is_convex(rel) or len(rel) > geometry.MAX_VERTICES:
        raise SourceError("piece %r does not survive rounding" % (piece,))
    for i in range(len(rel)):
        a, b = rel[i], rel[(i + 1) % len(rel)]
        if math.hypot(a[0] - b[0], a[1] - b[1]) < 0.01:
            raise SourceError("piece %r has an edge under 1 cm" % (piece,))
    w.rec(keyword, *head, float(cx), float(cy), len(rel), *[])
    w.lines[-1] += "".join(" %s %s %s" % (point_word, num(x), num(y)) for x, y in rel)
    return [(cx + x, cy + y) for x, y in rel]


def ground_tiles(outlines, region):
    """Picture rectangles (world pixels) that hold ground inside `region`,
    each cropped to what it shows and at most TILE picture pixels a side."""
    step = TILE / GROUND_SCALE
    pad = 40.0  # outline and trim tufts reach past the polygon edge
    x0, y0, x1, y1 = region
    polys_px = [[(x * PX, y * PX) for x, y in p] for p in outlines]
    boxes = [geometry.bbox([p]) for p in polys_px]
    tiles = []
    ty = math.floor(y0 / step) * step
    while ty < y1:
        tx = math.floor(x0 / step) * step
        while tx < x1:
            rx0, ry0 = max(tx, x0), max(ty, y0)
            rx1, ry1 = min(tx + step, x1), min(ty + step, y1)
            # Sample the tile to find where ground (or its rim) is.
            found = None
            g = 32.0
            sx = rx0
            while sx <= rx1:
                sy = ry0
                while sy <= ry1:
                    for poly, b in zip(polys_px, boxes):
                        if b[0] - pad <= sx <= b[2] + pad and b[1] - pad <= sy <= b[3] + pad:
                            if geometry.point_in_polygon(sx, sy, poly) or geometry.distance_to_polygon(sx, sy, poly) < pad:
                                if found is None:
                                    found = [sx, sy, sx, sy]
                                else:
                                    found = [min(found[0], sx), min(found[1], sy), max(found[2], sx), max(found[3], sy)]
                                break
                    sy += g
                sx += g
            if found is not None and _interior(polys_px, boxes, tx, ty, step):
                tiles.append((tx, ty, None, None))
            elif found is not None:
                fx0 = max(rx0, found[0] - g)
                fy0 = max(ry0, found[1] - g)
                fx1 = min(rx1, found[2] + g)
                fy1 = min(ry1, found[3] + g)
                # Even picture sizes keep the centre on a whole world pixel.
                wpx = 2 * math.ceil((fx1 - fx0) * GROUND_SCALE / 2)
                hpx = 2 * math.ceil((fy1 - fy0) * GROUND_SCALE / 2)
                tiles.append((fx0, fy0, wpx, hpx))
            tx += step
        ty += step
    return tiles


# How close to an outline ground must be to show an edge: the outline and
# the top trim's tufts reach past it, the trim's band lies inside.
EDGE_REACH = 48.0


def _interior(polys_px, boxes, x0, y0, side):
    """Whether the square lies wholly inside the ground, no edge near it."""
    x1, y1 = x0 + side, y0 + side
    for n, (poly, b) in enumerate(zip(polys_px, boxes)):
        if b[0] - EDGE_REACH > x1 or b[2] + EDGE_REACH < x0 or b[1] - EDGE_REACH > y1 or b[3] + EDGE_REACH < y0:
            continue
        others = [q for m, q in enumerate(polys_px) if m != n]
        for a in range(len(poly)):
            (ax, ay), (bx, by) = poly[a], poly[(a + 1) % len(poly)]
            clip = _segment_meets_box(ax, ay, bx, by, x0 - EDGE_REACH, y0 - EDGE_REACH, x1 + EDGE_REACH, y1 + EDGE_REACH)
            if clip and not _buried(ax, ay, bx, by, clip, others):
                return False
    cx, cy = x0 + side / 2, y0 + side / 2
    return any(geometry.point_in_polygon(cx, cy, poly) for poly in polys_px)


def _segment_meets_box(ax, ay, bx, by, x0, y0, x1, y1):
    """Whether the segment a-b touches the box (Liang-Barsky clipping)."""
    t0, t1 = 0.0, 1.0
    dx, dy = bx - ax, by - ay
    for p, q in ((-dx, ax - x0), (dx, x1 - ax), (-dy, ay - y0), (dy, y1 - ay)):
        if p == 0:
            if q < 0:
                return False
        else:
            t = q / p
            if p < 0:
                t0 = max(t0, t)
            else:
                t1 = min(t1, t)
            if t0 > t1:
                return False
    return (t0, t1)


def _buried(ax, ay, bx, by, clip, others):
    """Whether the part clip = (t0, t1) of the edge a-b lies deep inside the
    other polygons: an edge of one piece of rock hidden in another shows
    nothing."""
    t0, t1 = clip
    length = math.hypot(bx - ax, by - ay) * (t1 - t0)
    n = max(2, int(length / 32.0) + 2)
    for k in range(n):
        t = t0 + (t1 - t0) * k / (n - 1)
        x, y = ax + (bx - ax) * t, ay + (by - ay) * t
        for dx, dy in ((0, 0), (EDGE_REACH, 0), (-EDGE_REACH, 0), (0, EDGE_REACH), (0, -EDGE_REACH)):
            if not any(geometry.point_in_polygon(x + dx, y + dy, q) for q in others):
                return False
    return True


def flat_ground_svg(ground, chapter, polys_px, origin, size):
    """The art kit's ground with its body one even colour (the middle of its
    gradient), so that the shared picture of deep rock and the pictures of
    the edges meet without a seam wherever they lie."""
    import re

    st = ground.STYLES.get(chapter, ground.STYLES[1])
    b0, b1 = st["body"]
    mid = "#%02x%02x%02x" % tuple(int(round((b0[k] + b1[k]) / 2)) for k in range(3))
    text = ground.ground_svg(chapter, polys_px, origin, size, GROUND_SCALE)
    return re.sub(r'(<linearGradient id="bodygrad".*?</linearGradient>)',
                  lambda m: re.sub(r'stop-color="#[0-9a-fA-F]{6}"', 'stop-color="%s"' % mid, m.group(1)),
                  text, count=1, flags=re.S)


def place_decorations(lv, outlines, chapter, name):
    """Decorations along the level's floors: (layer, path, x, y, scale, Place),
    NOWHERE for those the builder scatters.

    Each stands on a flat, up-facing stretch of ground wide enough for it,
    sunk a little into it so that it never floats, away from the friends,
    hazards, spawn and goal so that it never hides them. Deterministic: the
    choice is seeded by the level's name."""
    import random

    rng = random.Random("decor-" + name)
    keep_clear = [lv["spawn"], lv["goal"]] + lv["friends"] + lv["spikes"] + [(c[0], c[1]) for c in lv["clouds"]]
    bx0, by0, bx1, by1 = lv["bounds"]
    out = []
    signs = []  # (x0, x1, y top, y foot) of each sign, which nothing may hide
    for (pname, x, y, sc), line in zip(lv["props"], lv["at"]["props"]):
        layer = next((l for n, l, _ in kit.DECOR[chapter] if n == pname), 2)
        wpx, hpx = kit.SIZES[pname]
        out.append((layer, kit.picture(chapter, pname)[0], x, round(y - hpx * sc / 2 / PX + 0.08, 3), sc, line))
        if pname.startswith("sign-"):
            signs.append((x - wpx * sc / 2 / PX, x + wpx * sc / 2 / PX, y - hpx * sc / PX, y))
    if lv["nodecor"]:
        return out
    choices = kit.DECOR[chapter]
    for poly in outlines:
        n = len(poly)
        for i in range(n):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
            if abs(y1 - y0) > 0.01 or x1 <= x0:
                continue  # only flat tops (running left to right with positive area)
            if not (by0 - 2 < y0 < by1 + 2):
                continue
            x = max(x0, bx0 - 6) + rng.uniform(0.5, 3.0)
            end = min(x1, bx1 + 6)
            while x < end - 0.5:
                pname, layer, sc = choices[rng.randrange(len(choices))]
                wpx, hpx = kit.SIZES[pname]
                half = wpx * sc / 2 / PX
                cx = x + half
                top = y0 - hpx * sc / PX
                ok = cx + half < end - 0.2
                ok = ok and all(math.hypot(cx - kx, (y0 + top) / 2 - ky) > half + 2.2 for kx, ky in keep_clear)
                ok = ok and all(cx + half < sx0 - 0.3 or cx - half > sx1 + 0.3 or top > sy1 or y0 < sy0 for sx0, sx1, sy0, sy1 in signs)
                # Nothing solid may cut through it (a ledge above, a wall beside).
                for other in outlines:
                    for sx in (cx - half, cx, cx + half):
                        for sy in (top + 0.05, (y0 + top) / 2):
                            if geometry.point_in_polygon(sx, sy, other):
                                ok = False
                if ok:
                    out.append((layer, kit.picture(chapter, pname)[0], round(cx, 2), round(y0 - hpx * sc / 2 / PX + 0.08, 3), sc, NOWHERE))
                    x = cx + half + rng.uniform(2.0, 6.0)
                else:
                    x += rng.uniform(0.8, 2.0)
    return out


def build_level(src_path, data_dir, chapter, level, pictures=True, shown=None, line_map=None):
    """Writes the level and its ground pictures; without `pictures`, only
    returns the level's text as it would be, less its ground pictures (what
    the level editor checks while a level is drawn). `shown` names the source
    in messages; `line_map`, a list, gets each record's Place in the source."""
    shown = src_path if shown is None else shown
    lv = parse_source(src_path, shown)

    def where(place):
        return "%s:%d:%d" % (shown, place.line, place.column)

    at = lv["at"]
    name = "%02d_%02d" % (chapter, level)
    out_dir = os.path.join(data_dir, "%02d" % chapter)
    if pictures:
        import ground  # the art kit's renderer, imported late: only builds need it

        os.makedirs(out_dir, exist_ok=True)
    w = Writer()
    bx0, by0, bx1, by1 = lv["bounds"]
    r, g, b = kit.BACKGROUND[chapter]
    w.rec("background", r, g, b)
    w.rec("music", "Common/music-%02d.ogg" % chapter, 60.0)
    w.src = at["bounds"]
    w.rec("level", bx0, by0, bx1, by0, bx1, by1, bx0, by1)
    w.src = at["spawn"]
    w.rec("spawn", *lv["spawn"])
    w.src = at["goal"]
    w.rec("goal", *lv["goal"])
    if lv["gravity"] is not None:
        w.src = at["gravity"]
        w.rec("gravity", *lv["gravity"])
    for (fx, fy), line in zip(lv["friends"], at["friends"]):
        w.src = line
        w.rec("collectible", fx, fy)
    w.src = NOWHERE

    # Layer 0: the backdrop, fixed to the screen (a 2560 by about 1653 view),
    # drawn at twice its size from the screen's top-left corner.
    path, size = kit.picture(chapter, "backdrop")
    w.rec("image", 0, path, size[0] / PX, size[1] / PX, 0.0, 2.0)

    # Layer 1: far scenery scrolling at 0.4 of the world. The view's centre
    # there is 0.6 x (480, 310) + 0.4 x the world camera; a row of the
    # chapter's far pictures covers every place the camera can reach, its
    # bottom just below the lowest point the view shows while the creature
    # is in the bounds, so that its horizon sits low behind the ground.
    far_x0 = 2.88 + 0.4 * (bx0 - VIEW_MARGIN_X) - 13.5
    far_x1 = 2.88 + 0.4 * (bx1 + VIEW_MARGIN_X) + 13.5
    far_y1 = 1.86 + 0.4 * by1 + 8.6
    path, size = kit.picture(chapter, "far")
    fw, fh = size[0] * 2.0 / PX, size[1] * 2.0 / PX
    fy = round(far_y1 - fh / 2, 2)
    x = far_x0 + fw / 2
    while x - fw / 2 < far_x1:
        w.rec("image", 1, path, round(x, 2), fy, 0.0, 2.0)
        x += fw

    # Layer 2: the ground, rendered from the same outlines the physics gets.
    outlines = [geometry.clean(p) for p in lv["ground"]]
    pieces = []
    bad = []
    for p, line in zip(outlines, at["ground"]):
        try:
            pieces.extend((piece, line) for piece in geometry.split_convex(p))
        except ValueError:
            bad.append("%s: the ground outline does not split into convex pieces" % where(line))
    if bad:
        raise SourceError(bad)
    region = ((bx0 - VIEW_MARGIN_X) * PX, (by0 - VIEW_MARGIN_Y) * PX,
              (bx1 + VIEW_MARGIN_X) * PX, (by1 + VIEW_MARGIN_Y) * PX)
    polys_px = [[(x * PX, y * PX) for x, y in p] for p in outlines]
    tiles = ground_tiles(outlines, region) if pictures else []
    drawn = []
    if pictures:
        cache = os.path.join(os.path.dirname(os.path.abspath(data_dir)), "levelbuild-cache")
        os.makedirs(cache, exist_ok=True)
        art_key = open(ground.__file__, "rb").read()

    def render(rel, polys, origin, size):
        out = os.path.join(data_dir, rel)
        key = hashlib.sha256(repr((chapter, polys, origin, size)).encode() + art_key).hexdigest()
        stamp = os.path.join(cache, rel.replace("/", "-") + ".key")
        if not (os.path.exists(out) and os.path.exists(stamp) and open(stamp).read() == key):
            import svg

            svg.render(flat_ground_svg(ground, chapter, polys, origin, size), out)
            with open(stamp, "w") as f:
                f.write(key)

    # Deep rock: one picture shared by every such square of the chapter (the
    # material's pattern repeats every 512 world pixels, the squares start on
    # multiples of their side).
    step = TILE / GROUND_SCALE
    fill_rel = "%02d/ground-fill.png" % chapter
    if any(t[2] is None for t in tiles):
        big = [[(-step, -step), (2 * step, -step), (2 * step, 2 * step), (-step, 2 * step)]]
        render(fill_rel, big, (0.0, 0.0), (TILE, TILE))
        drawn.append((fill_rel, TILE, TILE))
    k = 0
    for tx, ty, wpx, hpx in tiles:
        if wpx is None:
            rel, wpx, hpx = fill_rel, TILE, TILE
        else:
            rel = "%02d/%s-ground-%d.png" % (chapter, name, k)
            k += 1
            render(rel, polys_px, (tx, ty), (wpx, hpx))
            drawn.append((rel, wpx, hpx))
        cx = (tx + wpx / GROUND_SCALE / 2) / PX
        cy = (ty + hpx / GROUND_SCALE / 2) / PX
        w.rec("image", 2, rel, round(cx, 3), round(cy, 3), 0.0, 1.0 / GROUND_SCALE)
    # Pictures an earlier build of this level left behind.
    for old in os.listdir(out_dir) if pictures else []:
        if old.startswith(name + "-ground-") and old.endswith(".png") and int(old[len(name) + 8:-4]) >= k:
            os.remove(os.path.join(out_dir, old))

    # Decorations standing on the ground, behind the creature (layer 2), or
    # in front of the darkening in the dark chapter (layer 3).
    decor = place_decorations(lv, outlines, chapter, name)
    for layer, path, x, y, sc, line in decor:
        if layer == 2:
            w.src = line
            w.rec("image", 2, path, x, y, 0.0, sc)
    w.src = NOWHERE

    # Layer 3: the friends' bubbles first, in friend order; then the goal's
    # home bubble (the finish sequence pops every layer-3 picture after the
    # friends), then the glowing decorations.
    path, _ = kit.picture(chapter, "friend")
    for (fx, fy), line in zip(lv["friends"], at["friends"]):
        w.src = line
        w.rec("image", 3, path, fx, fy, 0.0, 1.0)
    w.src = at["goal"]
    w.rec("image", 3, kit.picture(chapter, "goal")[0], *lv["goal"], 0.0, 1.0)
    w.src = NOWHERE
    for layer, path, x, y, sc, line in decor:
        if layer in (3, 4):
            w.src = line
            w.rec("image", layer, path, x, y, 0.0, sc)
    w.src = NOWHERE

    for piece, line in pieces:
        w.src = line
        try:
            polygon_record(w, "polygon", "point", piece)
        except SourceError as e:
            raise SourceError("%s: %s" % (where(line), e))
    for (cx, cy), line in zip(lv["clouds"], at["clouds"]):
        w.src = line
        path, outline, scale = kit.cloud(chapter)
        w.rec("cloud", kit.PLATFORM_SHADE, path, cx, cy, scale, 0.0, len(outline))
        w.lines[-1] += "".join(" c_point %s %s" % (num(x), num(y)) for x, y in outline)
    for (rx, ry, rng), line in zip(lv["rotaters"], at["rotaters"]):
        w.src = line
        path, outline, scale = kit.rotater(chapter)
        w.rec("rotater", kit.PLATFORM_SHADE, path, rx, ry, scale, 0.0, len(outline), rng)
        w.lines[-1] += "".join(" r_point %s %s" % (num(x), num(y)) for x, y in outline)
    for (sx, sy), line in zip(lv["spikes"], at["spikes"]):
        w.src = line
        path, frames, fw_, fh_, scale = kit.hazard(chapter)
        w.rec("obstacle", path, sx, sy, scale, 0.0, frames, fw_, fh_)

    if line_map is not None:
        line_map.extend(w.places)
    if not pictures:
        return w.text()
    with open(os.path.join(out_dir, name + ".lvl"), "w", encoding="utf-8") as f:
        f.write(w.text())
    return dict(name=name, pieces=len(pieces), tiles=drawn)


def main(argv):
    if len(argv) == 3 and argv[1] == "--props":
        # build_levels.py --props 0C: the kit pictures a prop may name in the chapter.
        chapter = int(argv[2])
        print(" ".join([n for n, _, _ in kit.DECOR[chapter]] + kit.SIGNS.get(chapter, [])))
        return 0
    if len(argv) >= 4 and argv[1] == "--check":
        # build_levels.py --check SOURCE 0C_0L [--as SHOWN] [--lines FILE]: the
        # level text on stdout; its problems name the source SHOWN; FILE gets
        # where each record comes from, one a line: "LINE COLUMN KEYWORD" of
        # its statement, or "0" for what the builder adds on its own.
        n = argv[3]
        opts = dict(zip(argv[4::2], argv[5::2]))
        if len(argv) % 2 or set(opts) - {"--as", "--lines"}:
            print(__doc__)
            return 2
        line_map = []
        try:
            text = build_level(argv[2], "", int(n[:2]), int(n[3:5]), pictures=False,
                               shown=opts.get("--as"), line_map=line_map)
        except SourceError as e:
            for problem in e.problems:
                print("error: %s" % problem, file=sys.stderr)
            return 1
        sys.stdout.write(text)
        if "--lines" in opts:
            with open(opts["--lines"], "w") as f:
                f.write("".join(place_text(place) + "\n" for place in line_map))
        return 0
    if len(argv) < 3:
        print(__doc__)
        return 2
    src_dir, data_dir = argv[1], argv[2]
    only = set(argv[3:])
    names = sorted(f[:-4] for f in os.listdir(src_dir) if f.endswith(".txt"))
    for n in names:
        if only and n not in only:
            continue
        chapter, level = int(n[:2]), int(n[3:5])
        try:
            info = build_level(os.path.join(src_dir, n + ".txt"), data_dir, chapter, level)
        except SourceError as e:
            for problem in e.problems:
                print("error: %s" % problem, file=sys.stderr)
            return 1
        mem = sum(wp * hp * 4 for _, wp, hp in info["tiles"]) / 1e6
        print("%s: %d ground pieces, %d ground pictures (%.1f MB decoded)" % (n, info["pieces"], len(info["tiles"]), mem))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
