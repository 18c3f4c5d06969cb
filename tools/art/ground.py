"""The look of solid ground, one style per chapter.

    render_ground(chapter, polygons, out_png, origin, size, scale=0.5)

renders the union of `polygons` (lists of (x, y) world pixels, y pointing
down, any orientation, concave allowed) into a transparent PNG of `size`
pixels whose top-left corner is world pixel `origin`, at `scale` picture
pixels per world pixel. Place it with an "image" record at its centre and
SCALE 1/scale.

The body is filled with the chapter's material, outlined (the outline lies
outside the polygons, 4 world pixels wide, so the visible edge is where the
physics edge is), and every stretch of the union's boundary whose outward
normal points up gets the chapter's top trim (grass, blossom turf, brass,
glowing moss, snow): that is where the creature stands and clings.
The material pattern is laid in world coordinates, so pieces rendered
separately line up seamlessly.

Usable as a command too:
    python3 ground.py CHAPTER OUT.png OX OY W H SCALE "x,y x,y ..." ["x,y ..."]
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import svg  # noqa: E402

# Per chapter: body colours (top and bottom of the gradient), outline, the
# top trim's colours (main, light, dark), pattern speck colours, trim kind.
STYLES = {
    1: dict(
        body=((150, 104, 66), (112, 74, 46)),
        outline=(66, 42, 26),
        top=((104, 178, 62), (150, 214, 92), (52, 112, 40)),
        specks=((128, 88, 56), (176, 128, 86)),
        trim="grass",
    ),
    2: dict(
        body=((238, 196, 178), (206, 150, 146)),
        outline=(132, 84, 96),
        top=((250, 236, 240), (255, 255, 255), (214, 170, 196)),
        specks=((222, 170, 160), (250, 220, 204)),
        trim="turf",
    ),
    3: dict(
        body=((96, 128, 130), (64, 90, 96)),
        outline=(34, 46, 50),
        top=((212, 160, 70), (246, 212, 122), (140, 96, 40)),
        specks=((70, 100, 104), (130, 164, 164)),
        trim="brass",
    ),
    4: dict(
        # Drawn bright: the chapter's tint darkens layer 2 to 0.39.
        body=((190, 200, 250), (150, 158, 228)),
        outline=(70, 66, 140),
        top=((120, 250, 220), (200, 255, 244), (40, 170, 160)),
        specks=((156, 166, 230), (208, 214, 255)),
        trim="moss",
    ),
    5: dict(
        body=((122, 130, 148), (84, 90, 108)),
        outline=(40, 44, 56),
        top=((246, 248, 252), (255, 255, 255), (176, 186, 206)),
        specks=((102, 110, 128), (156, 164, 180)),
        trim="snow",
    ),
}

OUTLINE = 8.0  # world px stroke; half of it lies outside the polygons
BAND = 22.0  # world px: depth of the top trim inside the ground
UP_LIMIT = -0.35  # outward normal's y below this counts as a top edge


def _signed_area(poly):
    a = 0.0
    for i in range(len(poly)):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % len(poly)]
        a += x0 * y1 - x1 * y0
    return a / 2


def _windings(polys, xs, ys):
    """Non-zero winding of each point (xs[k], ys[k]) over all polygons (all
    the same orientation). Every point goes through the same arithmetic, in
    the same order, as it would one at a time: the same numbers exactly."""
    xs = np.asarray(xs, dtype=np.float64)
    ys = np.asarray(ys, dtype=np.float64)
    w = np.zeros(len(xs), dtype=np.int64)
    for poly in polys:
        n = len(poly)
        for i in range(n):
            x0, y0 = poly[i]
            x1, y1 = poly[(i + 1) % n]
            crossing = np.nonzero(((y0 <= ys) & (ys < y1)) | ((y1 <= ys) & (ys < y0)))[0]
            if len(crossing) == 0:
                continue
            xc = x0 + (ys[crossing] - y0) * (x1 - x0) / (y1 - y0)
            w[crossing[xc > xs[crossing]]] += 1 if y1 > y0 else -1
    return w


def _top_runs(polys, step=6.0, limit=UP_LIMIT):
    """Pieces of the union's boundary whose outward normal's y is below
    `limit` (the ones that face up by default): lists of points."""
    # Each facing edge is cut into pieces of about `step`; a piece is exposed
    # when a point just outside its middle lies outside every polygon. All the
    # middles are tested together, then the exposed pieces strung into runs.
    pieces = []  # (first point, piece ends), one per facing edge
    mxs, mys = [], []
    for poly in polys:
        n = len(poly)
        for i in range(n):
            x0, y0 = poly[i]
            x1, y1 = poly[(i + 1) % n]
            dx, dy = x1 - x0, y1 - y0
            length = math.hypot(dx, dy)
            if length < 1e-6:
                continue
            nx, ny = dy / length, -dx / length  # outward for positive area
            if ny > limit:
                continue
            k = max(1, int(math.ceil(length / step)))
            ends = []
            for j in range(k):
                ta, tb = j / k, (j + 1) / k
                mxs.append(x0 + dx * (ta + tb) / 2 + nx * 2.0)
                mys.append(y0 + dy * (ta + tb) / 2 + ny * 2.0)
                ends.append(((x0 + dx * ta, y0 + dy * ta), (x0 + dx * tb, y0 + dy * tb)))
            pieces.append(ends)
    outside = iter((_windings(polys, mxs, mys) == 0).tolist())
    runs = []
    for ends in pieces:
        current = []
        for start, end in ends:
            if next(outside):
                if not current:
                    current.append(start)
                current.append(end)
            elif current:
                runs.append(current)
                current = []
        if current:
            runs.append(current)
    # Join runs that continue one another (also across polygons) so the trim
    # bends round corners instead of ending in a notch.
    def close(p, q):
        return math.hypot(p[0] - q[0], p[1] - q[1]) < step * 1.5

    joined = [list(r) for r in runs]
    merged = True
    while merged:
        merged = False
        for i in range(len(joined)):
            for j in range(len(joined)):
                if i != j and close(joined[i][-1], joined[j][0]):
                    joined[i].extend(joined[j][1:])
                    del joined[j]
                    merged = True
                    break
            if merged:
                break
    return joined


def _pattern(chapter, st):
    """The material, a 1024-world-pixel tile laid from world (0, 0)."""
    rng = svg.seeded("ground-pattern-%d" % chapter)
    s = 1024
    body = []
    c1, c2 = st["specks"]
    if chapter != 3:
        # Broad, faint patches of the darker tone: large surfaces are not flat.
        for _ in range(7):
            x, y = rng.uniform(170, s - 170), rng.uniform(170, s - 170)
            r = rng.uniform(90, 160)
            body.append(f'<path d="{svg.blob(x, y, r * 1.4, r, rng, 9, 0.2)}" fill="{svg.rgb(c1)}" opacity="0.45"/>')
    if chapter == 3:
        # Riveted plates.
        for gx in range(0, s, 128):
            for gy in range(0, s, 128):
                body.append(
                    f'<rect x="{gx + 4}" y="{gy + 4}" width="120" height="120" rx="10" '
                    f'fill="none" stroke="{svg.rgb(c1)}" stroke-width="6"/>'
                )
                for rx, ry in ((18, 18), (110, 18), (18, 110), (110, 110)):
                    body.append(f'<circle cx="{gx + rx}" cy="{gy + ry}" r="6" fill="{svg.rgb(c2)}"/>')
    elif chapter == 2:
        # Soft strata with a few pebbles.
        for gy in range(40, s, 96):
            d = f"M0,{gy}"
            for gx in range(64, s + 1, 64):
                d += f" Q{gx - 32},{gy + rng.uniform(-14, 14):.1f} {gx},{gy}"
            body.append(f'<path d="{d}" fill="none" stroke="{svg.rgb(c1)}" stroke-width="8" stroke-linecap="round"/>')
        for _ in range(30):
            x, y = rng.uniform(20, s - 20), rng.uniform(20, s - 20)
            body.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="14" ry="9" fill="{svg.rgb(c2)}"/>')
    elif chapter == 4:
        # Crystal flecks in pale stone.
        for _ in range(40):
            x, y = rng.uniform(24, s - 24), rng.uniform(24, s - 24)
            r = rng.uniform(8, 18)
            body.append(f'<path d="{svg.star_d(x, y, r, r * 0.45, 4, rng.uniform(0, 1))}" fill="{svg.rgb(c2)}"/>')
        for _ in range(36):
            x, y = rng.uniform(20, s - 20), rng.uniform(20, s - 20)
            body.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(8, 16):.0f}" fill="{svg.rgb(c1)}"/>')
    elif chapter == 5:
        # Cracked slate slabs.
        for gy in range(0, s, 64):
            off = rng.uniform(0, 80)
            body.append(f'<line x1="0" y1="{gy}" x2="{s}" y2="{gy}" stroke="{svg.rgb(c1)}" stroke-width="6"/>')
            x = off
            while x < s:
                body.append(f'<line x1="{x:.0f}" y1="{gy}" x2="{x + 8:.0f}" y2="{gy + 64}" stroke="{svg.rgb(c1)}" stroke-width="6"/>')
                x += rng.uniform(110, 200)
        for _ in range(24):
            x, y = rng.uniform(20, s - 20), rng.uniform(20, s - 20)
            body.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="6" fill="{svg.rgb(c2)}"/>')
    else:
        # Earth with pebbles and roots.
        for _ in range(70):
            x, y = rng.uniform(36, s - 36), rng.uniform(36, s - 36)
            rx = rng.uniform(8, 26)
            body.append(
                f'<path d="{svg.blob(x, y, rx, rx * 0.7, rng, 8, 0.2)}" fill="{svg.rgb(c1 if rng.random() < 0.6 else c2)}"/>'
            )
    return (
        f'<pattern id="mat" patternUnits="userSpaceOnUse" width="{s}" height="{s}">' + "".join(body) + "</pattern>"
    )


def _trim(chapter, st, runs, clip_id):
    """The top trim along each up-facing run."""
    main, light, dark = st["top"]
    out = []
    for run in runs:
        d = svg.path_d(run, close=False)
        # Band inside the ground (clipped to the ground), with a darker lower rim.
        out.append(
            f'<g clip-path="url(#{clip_id})">'
            f'<path d="{d}" fill="none" stroke="{svg.rgb(dark)}" stroke-width="{2 * BAND + 12}" stroke-linejoin="round" stroke-linecap="butt"/>'
            f'<path d="{d}" fill="none" stroke="{svg.rgb(main)}" stroke-width="{2 * BAND}" stroke-linejoin="round" stroke-linecap="butt"/>'
            f'<path d="{d}" fill="none" stroke="{svg.rgb(light)}" stroke-width="10" stroke-linejoin="round" stroke-linecap="butt"/>'
            "</g>"
        )
        # Bumps along the edge: grass tufts, snow lumps, rivets.
        rng = svg.seeded("trim-%d-%d-%d" % (chapter, int(run[0][0]), int(run[0][1])))
        total = sum(math.hypot(run[i + 1][0] - run[i][0], run[i + 1][1] - run[i][1]) for i in range(len(run) - 1))
        spacing = {"grass": 22.0, "turf": 30.0, "brass": 48.0, "moss": 26.0, "snow": 36.0}[st["trim"]]
        s = spacing / 2
        seg, seg_start = 0, 0.0
        while s < total - spacing / 4:
            while seg < len(run) - 2 and seg_start + math.hypot(
                run[seg + 1][0] - run[seg][0], run[seg + 1][1] - run[seg][1]
            ) < s:
                seg_start += math.hypot(run[seg + 1][0] - run[seg][0], run[seg + 1][1] - run[seg][1])
                seg += 1
            (x0, y0), (x1, y1) = run[seg], run[seg + 1]
            L = math.hypot(x1 - x0, y1 - y0) or 1.0
            t = min(1.0, (s - seg_start) / L)
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            nx, ny = (y1 - y0) / L, -(x1 - x0) / L
            ang = math.degrees(math.atan2(nx, -ny))
            kind = st["trim"]
            if kind == "grass":
                h = rng.uniform(10, 18)
                out.append(
                    f'<path transform="translate({x:.1f},{y:.1f}) rotate({ang:.1f})" '
                    f'd="M-9,4 Q-6,{-h * 0.5:.1f} {rng.uniform(-5, 5):.1f},{-h:.1f} Q4,{-h * 0.4:.1f} 9,4Z" '
                    f'fill="{svg.rgb(main)}" stroke="{svg.rgb(dark)}" stroke-width="4" stroke-linejoin="round"/>'
                )
            elif kind == "turf":
                r = rng.uniform(9, 14)
                out.append(
                    f'<circle transform="translate({x:.1f},{y:.1f}) rotate({ang:.1f})" cx="0" cy="{-r * 0.35:.1f}" r="{r:.1f}" '
                    f'fill="{svg.rgb(main)}" stroke="{svg.rgb(dark)}" stroke-width="4"/>'
                )
                if rng.random() < 0.3:
                    out.append(
                        f'<circle transform="translate({x:.1f},{y:.1f}) rotate({ang:.1f})" cx="0" cy="{-r * 0.5:.1f}" r="5" fill="#f7a6c4"/>'
                    )
            elif kind == "brass":
                out.append(
                    f'<circle cx="{x - nx * 11:.1f}" cy="{y - ny * 11:.1f}" r="6" fill="{svg.rgb(light)}" stroke="{svg.rgb(dark)}" stroke-width="4"/>'
                )
            elif kind == "moss":
                r = rng.uniform(6, 11)
                out.append(
                    f'<circle transform="translate({x:.1f},{y:.1f}) rotate({ang:.1f})" cx="0" cy="{-r * 0.3:.1f}" r="{r:.1f}" '
                    f'fill="{svg.rgb(main)}" stroke="{svg.rgb(dark)}" stroke-width="4"/>'
                )
                if rng.random() < 0.25:
                    out.append(
                        f'<circle transform="translate({x:.1f},{y:.1f}) rotate({ang:.1f})" cx="{rng.uniform(-4, 4):.1f}" cy="{-r - 6:.1f}" r="4" fill="{svg.rgb(light)}"/>'
                    )
            else:  # snow
                rx, ry = rng.uniform(14, 22), rng.uniform(6, 10)
                out.append(
                    f'<ellipse transform="translate({x:.1f},{y:.1f}) rotate({ang:.1f})" cx="0" cy="{-ry * 0.3:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
                    f'fill="{svg.rgb(main)}" stroke="{svg.rgb(dark)}" stroke-width="4"/>'
                )
            s += spacing * rng.uniform(0.8, 1.2)
    return "".join(out)


def _rim(polys, st):
    """A soft darker rim inside every exposed edge, so walls and ceilings read
    as the edge of something solid."""
    out = []
    for run in _top_runs(polys, step=12.0, limit=2.0):
        d = svg.path_d(run, close=False)
        out.append(
            f'<path d="{d}" fill="none" stroke="{svg.rgb(st["outline"])}" stroke-opacity="0.28" '
            f'stroke-width="56" stroke-linejoin="round" stroke-linecap="butt"/>'
        )
    return '<g clip-path="url(#groundclip)">' + "".join(out) + "</g>"


def ground_svg(chapter, polygons, origin, size, scale=0.5):
    """The SVG text that render_ground renders (useful for composing)."""
    st = STYLES.get(chapter, STYLES[1])
    polys = []
    for poly in polygons:
        poly = [(float(x), float(y)) for x, y in poly]
        if len(poly) < 3 or abs(_signed_area(poly)) < 1e-6:
            continue
        if _signed_area(poly) < 0:
            poly.reverse()
        polys.append(poly)
    d = "".join(svg.path_d(p) for p in polys)
    runs = _top_runs(polys)
    ys = [y for p in polys for _, y in p] or [0.0, 1.0]
    top, bottom = min(ys), max(ys)
    b0, b1 = st["body"]
    defs = (
        f'<linearGradient id="bodygrad" gradientUnits="userSpaceOnUse" x1="0" y1="{top:.0f}" x2="0" y2="{max(bottom, top + 400):.0f}">'
        f'<stop offset="0" stop-color="{svg.rgb(b0)}"/><stop offset="1" stop-color="{svg.rgb(b1)}"/></linearGradient>'
        + _pattern(chapter, st)
        + f'<clipPath id="groundclip"><path d="{d}" clip-rule="nonzero"/></clipPath>'
    )
    body = (
        f'<g transform="scale({scale}) translate({-origin[0]:.2f},{-origin[1]:.2f})">'
        f'<path d="{d}" fill="{svg.rgb(st["outline"])}" stroke="{svg.rgb(st["outline"])}" '
        f'stroke-width="{OUTLINE}" stroke-linejoin="round"/>'
        f'<path d="{d}" fill="url(#bodygrad)"/>'
        f'<path d="{d}" fill="url(#mat)" opacity="0.9"/>'
        + _rim(polys, st)
        + _trim(chapter, st, runs, "groundclip")
        + "</g>"
    )
    return svg.document(size[0], size[1], body, defs)


def render_ground(chapter, polygons, out_png, origin, size, scale=0.5):
    """Renders the union of `polygons` (world pixels, y down) in the style of
    `chapter` (1-5) into a transparent PNG of `size` pixels whose top-left
    corner is world pixel `origin`, at `scale` picture pixels per world
    pixel. Place it with an "image" record at its centre, SCALE 1/scale."""
    svg.render(ground_svg(chapter, polygons, origin, (int(size[0]), int(size[1])), scale), out_png)


def _main(argv):
    if len(argv) < 9:
        print(__doc__)
        return 2
    chapter = int(argv[1])
    out = argv[2]
    origin = (float(argv[3]), float(argv[4]))
    size = (int(argv[5]), int(argv[6]))
    scale = float(argv[7])
    polys = [[tuple(float(v) for v in p.split(",")) for p in arg.split()] for arg in argv[8:]]
    render_ground(chapter, polys, out, origin, size, scale)
    return 0


if __name__ == "__main__":
    sys.exit(_main(sys.argv))
