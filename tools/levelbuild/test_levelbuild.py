#!/usr/bin/env python3
"""Checks of the level builder: the convex split and the level sources."""

import glob
import math
import os
import re
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import build_levels  # noqa: E402
import geometry  # noqa: E402
import kit  # noqa: E402

SRC = os.path.join(HERE, "..", "..", "levels", "src")


def star(n, r0, r1):
    return [((r0 if i % 2 == 0 else r1) * math.cos(i * math.pi / n), (r0 if i % 2 == 0 else r1) * math.sin(i * math.pi / n)) for i in range(2 * n)]


SHAPES = {
    "square": [(0, 0), (1, 0), (1, 1), (0, 1)],
    "screen clockwise square": [(0, 0), (0, 1), (1, 1), (1, 0)],
    "L": [(0, 0), (10, 0), (10, 1), (1, 1), (1, 5), (0, 5)],
    "U": [(0, 0), (1, 0), (1, 4), (3, 4), (3, 0), (4, 0), (4, 5), (0, 5)],
    "circle of 20": [(5 * math.cos(a * math.pi / 10), 5 * math.sin(a * math.pi / 10)) for a in range(20)],
    "star": star(7, 4.0, 1.5),
    "comb": [(0, 0), (1, 0), (1, 3), (2, 3), (2, 0), (3, 0), (3, 3), (4, 3), (4, 0), (5, 0), (5, 4), (0, 4)],
    "with collinear and repeated points": [(0, 0), (1, 0), (2, 0), (2, 0), (2, 2), (0, 2), (0, 1)],
    "ramp": [(0, 3), (4, 0), (8, 0), (8, 1), (5, 1), (1, 4), (0, 4)],
}


class SplitConvex(unittest.TestCase):
    def test_pieces_are_valid_and_cover_the_shape(self):
        for name, shape in SHAPES.items():
            with self.subTest(shape=name):
                pieces = geometry.split_convex(shape)
                self.assertTrue(pieces)
                for p in pieces:
                    self.assertLessEqual(len(p), 8)
                    self.assertGreater(geometry.signed_area(p), 0)  # counter-clockwise, y down
                    self.assertTrue(geometry.is_convex(p), p)
                    for i in range(len(p)):
                        a, b = p[i], p[(i + 1) % len(p)]
                        self.assertGreater(math.hypot(a[0] - b[0], a[1] - b[1]), 0.005)
                total = sum(geometry.signed_area(p) for p in pieces)
                self.assertAlmostEqual(total, abs(geometry.signed_area(shape)), places=6)

    def test_convex_shapes_stay_whole(self):
        for name in ("square", "screen clockwise square"):
            self.assertEqual(len(geometry.split_convex(SHAPES[name])), 1)

    def test_pieces_do_not_overlap(self):
        # Sample points: each inside the shape lies in exactly one piece.
        for name, shape in SHAPES.items():
            pieces = geometry.split_convex(shape)
            x0, y0, x1, y1 = geometry.bbox([shape])
            for i in range(1, 40):
                for j in range(1, 40):
                    x = x0 + (x1 - x0) * (i + 0.37) / 40
                    y = y0 + (y1 - y0) * (j + 0.61) / 40
                    inside = geometry.point_in_polygon(x, y, shape)
                    count = sum(geometry.point_in_polygon(x, y, p) for p in pieces)
                    with self.subTest(shape=name, x=x, y=y):
                        self.assertEqual(count, 1 if inside else 0)


class Sources(unittest.TestCase):
    def test_every_level_source_reads(self):
        names = sorted(f for f in os.listdir(SRC) if f.endswith(".txt"))
        self.assertTrue(names)
        for n in names:
            with self.subTest(level=n):
                lv = build_levels.parse_source(os.path.join(SRC, n))
                bx0, by0, bx1, by1 = lv["bounds"]
                for what, (x, y) in [("spawn", lv["spawn"]), ("goal", lv["goal"])] + [("friend", f) for f in lv["friends"]]:
                    self.assertTrue(bx0 < x < bx1 and by0 < y < by1, "%s outside the bounds" % what)
                    for g in lv["ground"]:
                        self.assertFalse(geometry.point_in_polygon(x, y, g), "%s inside the ground" % what)

    def test_every_problem_of_a_bad_source_is_one_clear_line(self):
        """A table of bad sources, run as the editor runs the builder: every
        problem on its own line naming the file shown, its line and, where the
        fault is a word, its column; never a traceback."""
        good = "bounds 0 0 10 10\nspawn 1 1\ngoal 2 2\n" + "friend 3 3\n" * 5
        png = b"\x89PNG\r\n\x1a\n" + struct.pack(">I4sII", 13, b"IHDR", 4, 4) + b"\0" * 8
        cases = [
            ("Latin-1 comment", good.encode() + "# caf\xe9 au lait\n".encode("latin-1"),
             ["L.txt:9:6: not UTF-8 text (byte 0xe9)"]),
            ("a PNG renamed", png, ["L.txt:1:1: not a text file"]),
            ("four friends", good.replace("friend 3 3\n", "", 1).encode(),
             ["L.txt:7:1: 4 friends, a level has five"]),
            ("no goal, no spawn", good.replace("goal 2 2\n", "").replace("spawn 1 1\n", "").encode(),
             ["L.txt:1:1: no spawn", "L.txt:1:1: no goal"]),
            ("unknown statement", (good + "flower 1 1\n").encode(),
             ["L.txt:9:1: unknown statement 'flower'"]),
            ("bad number", good.replace("bounds 0 0 10", "bounds 0 0 ten").encode(),
             ["L.txt:1:12: 'ten' is not a number"]),
            ("numbers missing", (good + "spike 4\n").encode(), ["L.txt:9:1: spike needs X Y"]),
            ("a word too many", (good + "  cloud 4 4 4\n").encode(), ["L.txt:9:13: '4' after cloud X Y"]),
            ("bad corner", (good + "ground 1,1 2;2 1,2\n").encode(), ["L.txt:9:12: '2;2' is not a corner X,Y"]),
            ("unknown prop", (good + "prop pebble 1 1\n").encode(), ["L.txt:9:6: no kit picture 'pebble'"]),
            ("everything at once", (good + "flower\nspike x 1\n").replace("friend 3 3\n", "", 1).encode(),
             ["L.txt:8:1: unknown statement", "L.txt:9:7: 'x' is not a number", "L.txt:7:1: 4 friends"]),
        ]
        import subprocess

        builder = os.path.join(HERE, "build_levels.py")
        for name, data, expected in cases:
            with self.subTest(case=name), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "scratch-copy.txt")
                with open(path, "wb") as f:
                    f.write(data)
                run = subprocess.run([sys.executable, builder, "--check", path, "01_09", "--as", "L.txt"],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertNotIn("Traceback", run.stderr)
                self.assertNotIn("scratch-copy", run.stderr)
                lines = run.stderr.splitlines()
                self.assertEqual(len(lines), len(expected), run.stderr)
                for line, start in zip(lines, expected):
                    self.assertTrue(line.startswith("error: " + start), "%r does not start %r" % (line, start))
                with self.assertRaises(build_levels.SourceError):
                    build_levels.parse_source(path)

    def test_records_name_their_source_places(self):
        """The editor and the checker name each record by the statement it
        came from: its line, its keyword's column and the keyword."""
        src = ("# a comment\nbounds 0 0 10 10\nspawn 1 1\n\ngoal 2 2\n" + "friend 3 3\n" * 5 +
               "  spike 5 5\nbox 0 9 10 10\nrotater 5 3 1\ncloud 7 3\ngravity 0 6\nnodecor\n"
               "ground 0,0 1,0 1,1\n\tframe 0 0 10 10\n")
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "01_09.txt")
            with open(path, "w") as f:
                f.write(src)
            lines = []
            text = build_levels.build_level(path, "", 1, 9, pictures=False, line_map=lines)
        records = text.splitlines()
        self.assertEqual(len(records), len(lines))
        first = {}
        for record, line in zip(records, lines):
            first.setdefault(record.split()[0], []).append(line)
        self.assertEqual(first["level"], [(2, 1, "bounds")])
        self.assertEqual(first["spawn"], [(3, 1, "spawn")])
        self.assertEqual(first["goal"], [(5, 1, "goal")])
        self.assertEqual(first["collectible"], [(n, 1, "friend") for n in range(6, 11)])
        self.assertEqual(first["obstacle"], [(11, 3, "spike")])
        self.assertEqual(first["polygon"], [(12, 1, "box"), (17, 1, "ground")] + [(18, 2, "frame")] * 3)
        self.assertEqual(first["rotater"], [(13, 1, "rotater")])
        self.assertEqual(first["cloud"], [(14, 1, "cloud")])
        self.assertEqual(first["gravity"], [(15, 1, "gravity")])
        self.assertEqual(first["background"], [build_levels.NOWHERE])
        self.assertEqual([build_levels.place_text(p) for p in lines[:3]], ["0", "0", "2 1 bounds"])


SHARED = os.path.join(HERE, "..", "..", "tests", "fixtures", "sources")


def wanted(path):
    """The problems a shared bad source says it must give, in the builder's
    order: every "# want: ..." and "# want from the builder: ..." line."""
    with open(path, encoding="utf-8") as f:
        return [m.group(1) for m in (re.match(r"# want(?: from the builder)?: (.*)", l.rstrip("\r\n")) for l in f) if m]


class SharedSources(unittest.TestCase):
    """The sources the editor's reader runs too: the builder takes the good
    ones and says exactly the problems each bad one names."""

    def run_builder(self, path):
        import subprocess

        return subprocess.run([sys.executable, os.path.join(HERE, "build_levels.py"), "--check", path, "01_09",
                               "--as", "S.txt"], capture_output=True, text=True)

    def test_good_sources_build(self):
        names = sorted(glob.glob(os.path.join(SHARED, "good", "*.txt")))
        self.assertTrue(names)
        used = set()
        for path in names:
            with self.subTest(source=os.path.basename(path)):
                run = self.run_builder(path)
                self.assertEqual((run.returncode, run.stderr), (0, ""))
                with open(path, encoding="utf-8") as f:
                    used.update(words[0][0] for words in map(build_levels._words, f) if words)
        # A statement in the table that no good source uses is not held to anything.
        self.assertEqual(used, set(build_levels.STATEMENTS))

    def test_bad_sources_give_their_problems(self):
        names = sorted(glob.glob(os.path.join(SHARED, "bad", "*.txt")))
        self.assertTrue(names)
        for path in names:
            with self.subTest(source=os.path.basename(path)):
                want = wanted(path)
                self.assertTrue(want)
                run = self.run_builder(path)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr.splitlines(), ["error: S.txt:" + w for w in want])


class Signs(unittest.TestCase):
    """The control signs stand where a level puts them, never hidden by the
    decorations the builder scatters along the same floor."""

    def test_scattered_decorations_keep_off_a_sign(self):
        head = "bounds 0 -10 60 5\nspawn 1 2\ngoal 58 2\nbox -20 3 80 20\n" + "friend 59 -5\n" * 5
        for x in (8.0, 20.5, 33.0, 47.5):
            with self.subTest(sign_at=x), tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
                f.write(head + "prop sign-jump %s 3 0.7\n" % x)
            try:
                text = build_levels.build_level(f.name, "", 1, 1, pictures=False)
            finally:
                os.unlink(f.name)
            half = kit.SIZES["sign-jump"][0] * 0.7 / 2 / 100
            placed = [l.split() for l in text.splitlines() if l.startswith("image 2 01/kit/")]
            signs = [w for w in placed if "sign-jump" in w[2]]
            self.assertEqual([float(signs[0][3]), float(signs[0][6])], [x, 0.7])
            others = [w for w in placed if "sign-" not in w[2]]
            self.assertTrue(others)  # the floor is wide enough for some
            for w in others:
                name = os.path.basename(w[2])[:-4]
                dx, sc = float(w[3]), float(w[6])
                reach = kit.SIZES[name][0] * sc / 2 / 100
                self.assertTrue(dx + reach < x - half or dx - reach > x + half, w)


class KitPictures(unittest.TestCase):
    """The sizes the builder places the kit pictures by are the pictures' own."""

    def test_sizes_match_the_drawn_pictures(self):
        data = os.environ.get("GLORBLE_DATA_DIR")
        if not data or not os.path.isdir(os.path.join(data, "01", "kit")):
            self.skipTest("no data folder with the chapter kits")
        for chapter in range(1, 6):
            for name, size in kit.SIZES.items():
                path = os.path.join(data, kit.picture(chapter, name)[0])
                if not os.path.exists(path):
                    continue  # not every chapter draws every decoration
                with self.subTest(picture=path):
                    self.assertEqual(tuple(build_levels.png_size(path)), size)
        for chapter in range(1, 6):
            for name in ("backdrop", "far", "friend", "goal", "hazard", "cloud", "rotater"):
                with self.subTest(chapter=chapter, picture=name):
                    self.assertTrue(os.path.exists(os.path.join(data, kit.picture(chapter, name)[0])))


def write_png(path, w, h):
    """A PNG header is all the budget reads."""
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + struct.pack(">I4sII", 13, b"IHDR", w, h))


class TextureBudget(unittest.TestCase):
    def test_each_picture_counts_once(self):
        with tempfile.TemporaryDirectory() as d:
            for sub in ("Common", "menu/deep", "01"):
                os.makedirs(os.path.join(d, sub))
            write_png(os.path.join(d, "Common", "eyes.png"), 10, 10)  # 400
            write_png(os.path.join(d, "menu", "deep", "bg.png"), 20, 5)  # 400
            write_png(os.path.join(d, "01", "tile.png"), 100, 1)  # 400
            lvl = os.path.join(d, "01", "01_01.lvl")
            with open(lvl, "w") as f:
                f.write("image 2 01/tile.png 1 1 0 2\nimage 2 01/tile.png 5 1 0 2\n"
                        "image 3 Common/eyes.png 1 1 0 1\ncloud 150 01/tile.png 1 1 1 0 3\n")
            self.assertEqual(build_levels.texture_bytes(d, lvl), 1200)

    def test_every_built_level_fits(self):
        data = os.environ.get("GLORBLE_DATA_DIR")
        if not data or not os.path.isdir(os.path.join(data, "01")):
            self.skipTest("no data folder with built levels")
        fixed = build_levels.fixed_pictures(data)
        levels = sorted(glob.glob(os.path.join(data, "0[1-9]", "0*_0*.lvl")))
        self.assertTrue(levels)
        for path in levels:
            total = build_levels.texture_bytes(data, path, fixed)
            print("%s: %.2f MB of pictures decoded" % (os.path.basename(path)[:-4], total / 1e6), file=sys.stderr)
            with self.subTest(level=path):
                self.assertLess(total, build_levels.TEXTURE_BUDGET)


if __name__ == "__main__":
    unittest.main()
