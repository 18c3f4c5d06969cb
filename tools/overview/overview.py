#!/usr/bin/env python3
"""Draws a whole level to one PNG, and all levels to one contact sheet.

    overview.py DATA_DIR LEVEL.lvl OUT.png [--shapes] [--scale S]
    overview.py DATA_DIR --sheet OUT.png [--shapes] [--names NAMES.txt]

Reads the level file as the game does (whitespace-separated tokens, records
by keyword) and composes its pictures with the game's tints: layer 0 stretched
behind everything, layer 1 placed where it shows when the camera looks at
that part of the world (0.4 parallax), layers 2 to 4, obstacles, clouds and
rotaters at their places, then spawn (purple ring) and goal (gold ring).
--shapes outlines the physics: solid ground in red, clouds in white,
rotaters in cyan with their travel, sensors (friends green, hazards orange,
goal gold) as circles of their reach, the bounds in yellow.

The composition is an SVG rendered by rsvg-convert, written into the data
folder so that the pictures can be referenced by their game paths.
"""

import os
import struct
import subprocess
import sys

PX = 100.0
RECORD_FIELDS = {
    "background": "iii",
    "spawn": "ff",
    "goal": "ff",
    "obstacle": "wffffiii",
    "collectible": "ff",
    "level": "ffffffff",
    "polygon": "ffi",
    "cloud": "iwffffi",
    "rotater": "iwffffif",
    "gravity": "ff",
    "image": "iwffff",
    "sound": "iwff",
    "music": "wf",
}
POINT_WORD = {"polygon": "point", "cloud": "c_point", "rotater": "r_point"}


def read_level(path):
    """Records as (keyword, fields, points) in file order."""
    with open(path, encoding="utf-8", errors="replace") as f:
        tokens = f.read().split()
    out = []
    i = 0
    while i < len(tokens):
        key = tokens[i]
        i += 1
        kinds = RECORD_FIELDS.get(key)
        if kinds is None:
            continue
        fields = []
        for kind in kinds:
            if i >= len(tokens):
                return out
            t = tokens[i]
            i += 1
            try:
                fields.append(t if kind == "w" else (int(t) if kind == "i" else float(t)))
            except ValueError:
                return out
        points = []
        if key in POINT_WORD:
            n = fields[2] if key == "polygon" else fields[6]
            while len(points) < n and i + 2 < len(tokens) + 1:
                word = tokens[i]
                try:
                    x, y = float(tokens[i + 1]), float(tokens[i + 2])
                except (ValueError, IndexError):
                    return out
                i += 3
                if word == POINT_WORD[key]:
                    points.append((x, y))
        out.append((key, fields, points))
    return out


def png_size(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
        if head[:8] == b"\x89PNG\r\n\x1a\n":
            return struct.unpack(">II", head[16:24])
    except OSError:
        pass
    return None


def tint_filter(fid, c):
    r, g, b, a = (v / 255.0 for v in c)
    return (
        f'<filter id="{fid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
        f'values="{r:.3f} 0 0 0 0  0 {g:.3f} 0 0 0  0 0 {b:.3f} 0 0  0 0 0 {a:.3f} 0"/></filter>'
    )


class Composer:
    def __init__(self, data_dir):
        self.data_dir = data_dir
        self.filters = {}
        self.missing = set()

    def filter_for(self, c):
        if c == (255, 255, 255, 255):
            return ""
        if c not in self.filters:
            self.filters[c] = "t%d" % len(self.filters)
        return ' filter="url(#%s)"' % self.filters[c]

    def sprite(self, path, x, y, rot, scale, tint, frame=None):
        size = png_size(os.path.join(self.data_dir, path))
        if size is None:
            self.missing.add(path)
            return ""
        w, h = size
        href = path[2:] if path.startswith("./") else path
        if frame:
            fw, fh = frame
            img = (f'<svg width="{fw}" height="{fh}" viewBox="0 0 {fw} {fh}" overflow="hidden">'
                   f'<image href="{href}" width="{w}" height="{h}"/></svg>')
            w, h = fw, fh
        else:
            img = f'<image href="{href}" width="{w}" height="{h}"/>'
        return (f'<g transform="translate({x:.2f},{y:.2f}) rotate({rot:.2f}) scale({scale:.4f}) '
                f'translate({-w / 2:.2f},{-h / 2:.2f})"{self.filter_for(tint)}>{img}</g>')


def level_svg(data_dir, lvl_path, shapes, scale, chapter):
    recs = read_level(lvl_path)
    comp = Composer(data_dir)
    background = (0, 0, 0, 255)
    layers = [[] for _ in range(5)]
    objects = []
    outlines = []
    bounds = None
    extent = []
    friends = 0
    for key, f, pts in recs:
        if key == "background":
            background = (f[0], f[1], f[2], 255)
        elif key == "level":
            bounds = [(f[0], f[1]), (f[2], f[3]), (f[4], f[5]), (f[6], f[7])]
        elif key == "image":
            layer, path, x, y, rot, sc = f
            if not 0 <= layer <= 4:
                continue
            if chapter == 4 and not path.startswith("./Common"):
                tint = [(200, 200, 200, 255), (150, 150, 150, 255), (100, 100, 100, 255), None, None][layer]
            else:
                light = tuple(min(255, v + 60) for v in background[:3]) + (255,)
                tint = [light, light, None, None, None][layer]
            layers[layer].append((path, x, y, rot, sc, tint or (255, 255, 255, 255)))
        elif key == "obstacle":
            path, x, y, sc, rot, frames, fw, fh = f
            objects.append(("o", comp.sprite(path, x * PX, y * PX, rot, sc, (255, 255, 255, 255), (fw, fh))))
            outlines.append(f'<circle cx="{x * PX:.1f}" cy="{y * PX:.1f}" r="160" fill="#ff8000" fill-opacity="0.15" stroke="#ff8000" stroke-width="8"/>')
            extent.append((x, y))
        elif key in ("cloud", "rotater"):
            shade, path, x, y, sc, rot = f[:6]
            tint = {0: (120, 120, 120, 255), 1: (80, 80, 80, 255)}.get(shade, (255, 255, 255, 255))
            objects.append((key, comp.sprite(path, x * PX, y * PX, rot, sc, tint)))
            colour = "#ffffff" if key == "cloud" else "#00e0ff"
            if len(pts) >= 3:
                d = " ".join("%.1f,%.1f" % ((x + px) * PX, (y + py) * PX) for px, py in pts)
                outlines.append(f'<polygon points="{d}" fill="none" stroke="{colour}" stroke-width="6"/>')
                if key == "rotater":
                    rng = f[7]
                    outlines.append(f'<line x1="{(x - rng) * PX:.1f}" y1="{y * PX:.1f}" x2="{(x + rng) * PX:.1f}" y2="{y * PX:.1f}" stroke="{colour}" stroke-width="4" stroke-dasharray="20,12"/>')
        elif key == "polygon":
            x, y = f[0], f[1]
            if len(pts) >= 3:
                d = " ".join("%.1f,%.1f" % ((x + px) * PX, (y + py) * PX) for px, py in pts)
                outlines.append(f'<polygon points="{d}" fill="#ff0000" fill-opacity="0.12" stroke="#ff0000" stroke-width="5"/>')
        elif key == "collectible":
            outlines.append(f'<circle cx="{f[0] * PX:.1f}" cy="{f[1] * PX:.1f}" r="100" fill="none" stroke="#00ff60" stroke-width="6"/>')
            friends += 1
            extent.append((f[0], f[1]))
        elif key == "goal":
            goal = (f[0], f[1])
            objects.append(("g", f'<circle cx="{f[0] * PX:.1f}" cy="{f[1] * PX:.1f}" r="70" fill="none" stroke="#ffd000" stroke-width="14"/>'))
            extent.append(goal)
        elif key == "spawn":
            objects.append(("s", f'<ellipse cx="{f[0] * PX:.1f}" cy="{f[1] * PX - 8:.1f}" rx="53" ry="46" fill="#705379" stroke="#3a2a40" stroke-width="6"/>'))
            extent.append((f[0], f[1]))

    # The picture covers the bounds and some of the scenery around them.
    if bounds:
        xs = [p[0] for p in bounds] + [p[0] for p in extent]
        ys = [p[1] for p in bounds] + [p[1] for p in extent]
    else:
        xs = [p[0] for p in extent] or [0, 10]
        ys = [p[1] for p in extent] or [0, 10]
    margin = 4.0
    x0, y0 = (min(xs) - margin) * PX, (min(ys) - margin) * PX
    x1, y1 = (max(xs) + margin) * PX, (max(ys) + margin) * PX
    W, H = int((x1 - x0) * scale), int((y1 - y0) * scale)

    body = [f'<rect width="{W}" height="{H}" fill="rgb{background[:3]}"/>']
    # Layer 0 is fixed to the screen: here, stretched over the whole picture.
    for path, x, y, rot, sc, tint in layers[0]:
        size = png_size(os.path.join(data_dir, path))
        if size:
            k = max(W / size[0], H / size[1])
            body.append(f'<g transform="translate({W / 2:.1f},{H / 2:.1f})">' + comp.sprite(path, 0, 0, 0, k, tint) + "</g>")
        else:
            comp.missing.add(path)
    world = [f'<g transform="scale({scale}) translate({-x0:.1f},{-y0:.1f})">']
    # Layer 1 at 0.4 parallax: a far point q shows in the middle of the view
    # when the camera looks at (q - 0.6 x (480, 310)) / 0.4.
    for path, x, y, rot, sc, tint in layers[1]:
        wx = (x * PX - 288) / 0.4
        wy = (y * PX - 186) / 0.4
        world.append(f'<g transform="translate({wx:.1f},{wy:.1f}) scale(2.5)">' + comp.sprite(path, 0, 0, rot, sc, tint) + "</g>")
    for layer in (2, 3):
        for path, x, y, rot, sc, tint in layers[layer]:
            world.append(comp.sprite(path, x * PX, y * PX, rot, sc, tint))
    for kind, s in objects:
        world.append(s)
    for path, x, y, rot, sc, tint in layers[4]:
        world.append(comp.sprite(path, x * PX, y * PX, rot, sc, tint))
    if shapes:
        world.extend(outlines)
        if bounds:
            d = " ".join("%.1f,%.1f" % (p[0] * PX, p[1] * PX) for p in bounds)
            world.append(f'<polygon points="{d}" fill="none" stroke="#ffff00" stroke-width="10" stroke-dasharray="40,20"/>')
    world.append("</g>")
    defs = "".join(tint_filter(fid, c) for c, fid in comp.filters.items())
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{W}" height="{H}" viewBox="0 0 {W} {H}"><defs>{defs}</defs>' + "".join(body) + "".join(world) + "</svg>")
    return svg, comp.missing


def render(svg_text, data_dir, out_png):
    data_dir = os.path.abspath(data_dir)
    tmp = os.path.join(data_dir, ".overview-%d.svg" % os.getpid())
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(svg_text)
    try:
        subprocess.run(["rsvg-convert", "-o", os.path.abspath(out_png), tmp], check=True, cwd=data_dir)
    finally:
        os.unlink(tmp)


def chapter_of(lvl):
    base = os.path.basename(lvl)
    try:
        return int(base[:2])
    except ValueError:
        return 0


def sheet(data_dir, out_png, shapes, names_file):
    names = {}
    if names_file and os.path.exists(names_file):
        for line in open(names_file, encoding="utf-8"):
            parts = line.split(None, 2)
            if len(parts) == 3:
                names["%s_%s" % (parts[0], parts[1])] = parts[2].strip()
    cell_w, cell_h = 640, 360
    cells = []
    tmpdir = os.path.join(data_dir, ".overview-cells")
    os.makedirs(tmpdir, exist_ok=True)
    for c in range(1, 6):
        for l in range(1, 6):
            name = "%02d_%02d" % (c, l)
            lvl = os.path.join(data_dir, "%02d" % c, name + ".lvl")
            if not os.path.exists(lvl):
                continue
            svg, missing = level_svg(data_dir, lvl, shapes, 0.06, c)
            cell = os.path.join(tmpdir, name + ".png")
            render(svg, data_dir, cell)
            cells.append((c, l, name, cell))
    W, H = cell_w * 5 + 60, (cell_h + 50) * 5 + 20
    out = [f'<rect width="{W}" height="{H}" fill="#202028"/>']
    for c, l, name, cell in cells:
        size = png_size(cell)
        x = 10 + (l - 1) * (cell_w + 10)
        y = 10 + (c - 1) * (cell_h + 50)
        k = min(cell_w / size[0], cell_h / size[1])
        rel = os.path.relpath(cell, data_dir)
        out.append(f'<g transform="translate({x},{y + 40}) scale({k:.4f})"><image href="{rel}" width="{size[0]}" height="{size[1]}"/></g>')
        label = "%s  %s" % (name.replace("_", "-"), names.get(name, ""))
        out.append(f'<text x="{x}" y="{y + 30}" font-family="DejaVu Sans" font-size="24" fill="#ffffff">{label}</text>')
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">' + "".join(out) + "</svg>"
    render(svg, data_dir, out_png)
    for _, _, _, cell in cells:
        os.unlink(cell)
    os.rmdir(tmpdir)
    return len(cells)


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    shapes = "--shapes" in argv
    scale = 0.25
    if "--scale" in argv:
        scale = float(argv[argv.index("--scale") + 1])
        args.remove(argv[argv.index("--scale") + 1])
    names_file = None
    if "--names" in argv:
        names_file = argv[argv.index("--names") + 1]
        args.remove(names_file)
    if "--sheet" in argv and len(args) >= 2:
        n = sheet(args[0], args[1], shapes, names_file)
        print("%d levels on %s" % (n, args[1]))
        return 0
    if len(args) < 3:
        print(__doc__)
        return 2
    data_dir, lvl, out = args[0], args[1], args[2]
    if not os.path.isabs(lvl) and not os.path.exists(lvl):
        lvl = os.path.join(data_dir, lvl)
    svg, missing = level_svg(data_dir, lvl, shapes, scale, chapter_of(lvl))
    render(svg, data_dir, out)
    for m in sorted(missing):
        print("missing picture: %s" % m, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
