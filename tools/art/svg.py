"""Small helpers shared by the picture generators: colours, SVG documents
and rendering them to PNG with librsvg.

Every picture is written as SVG text and rendered by librsvg, so the art is
vector shapes drawn at the size the game shows them."""

import math
import os
import random

FONT = "DejaVu Sans"


def rgb(c, a=None):
    """'#rrggbb' for a (r, g, b) tuple of 0-255 values."""
    r, g, b = (max(0, min(255, int(round(v)))) for v in c[:3])
    return "#%02x%02x%02x" % (r, g, b)


def mix(a, b, t):
    """Linear blend of two colours, t=0 gives a."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def darker(c, f=0.6):
    return tuple(v * f for v in c)


def lighter(c, t=0.4):
    return mix(c, (255, 255, 255), t)


def document(width, height, body, defs=""):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" '
        'xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
        f"<defs>{defs}</defs>{body}</svg>"
    )


_librsvg = None


def _renderer():
    """librsvg and cairo, loaded on first use: most users of this module only
    build SVG text."""
    global _librsvg
    if _librsvg is None:
        import gi

        gi.require_version("Rsvg", "2.0")
        from gi.repository import Rsvg
        import cairo

        _librsvg = (Rsvg, cairo)
    return _librsvg


def render(svg_text, out_png):
    """Renders SVG text to a PNG file (RGBA, transparent where nothing is drawn)
    at the document's own size, as rsvg-convert does, with the same librsvg
    and cairo, in this process: started once a picture, rsvg-convert took
    longer to start than to draw.

    Several build steps may render the same shared picture at once: each works
    on a file of its own and moves the finished picture into place in one step."""
    Rsvg, cairo = _renderer()
    handle = Rsvg.Handle.new_from_data(svg_text.encode("utf-8"))
    handle.set_dpi(96.0)  # rsvg-convert's, for any length not in pixels
    has_size, width, height = handle.get_intrinsic_size_in_pixels()
    if not has_size:
        raise ValueError("%s: the SVG document has no size" % out_png)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, math.ceil(width), math.ceil(height))
    viewport = Rsvg.Rectangle()
    viewport.x, viewport.y, viewport.width, viewport.height = 0.0, 0.0, width, height
    handle.render_document(cairo.Context(surface), viewport)
    os.makedirs(os.path.dirname(out_png) or ".", exist_ok=True)
    png_path = out_png + ".%d.tmp" % os.getpid()
    try:
        surface.write_to_png(png_path)
        os.replace(png_path, out_png)
    finally:
        if os.path.exists(png_path):
            os.remove(png_path)


def points(pts):
    return " ".join("%.2f,%.2f" % (x, y) for x, y in pts)


def path_d(pts, close=True):
    if not pts:
        return ""
    d = "M%.2f,%.2f" % pts[0]
    for p in pts[1:]:
        d += "L%.2f,%.2f" % p
    return d + ("Z" if close else "")


def smooth_closed_d(pts):
    """A closed path through the points with rounded (quadratic) corners:
    each corner is smoothed between the midpoints of its two edges."""
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    d = "M%.2f,%.2f" % mids[-1]
    for i in range(n):
        d += "Q%.2f,%.2f %.2f,%.2f" % (pts[i][0], pts[i][1], mids[i][0], mids[i][1])
    return d + "Z"


def blob(cx, cy, rx, ry, rng, n=10, wobble=0.15, rot=0.0):
    """A soft irregular closed shape around (cx, cy), as a path string."""
    pts = []
    for i in range(n):
        a = rot + 2 * math.pi * i / n
        k = 1 + rng.uniform(-wobble, wobble)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_closed_d(pts)


def star_d(cx, cy, r_out, r_in, n, rot=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return path_d(pts)


def text(x, y, s, size, fill, weight="bold", anchor="middle", extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (
        f'<text x="{x:.1f}" y="{y:.1f}" font-family="{FONT}" font-size="{size}" '
        f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}" {extra}>{s}</text>'
    )


def outlined_text(x, y, s, size, fill, stroke, width, weight="bold", anchor="middle"):
    """Text with a rounded outline under it, readable over any background."""
    return text(
        x,
        y,
        s,
        size,
        stroke,
        weight,
        anchor,
        f'stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round"',
    ) + text(x, y, s, size, fill, weight, anchor)


def seeded(name):
    """A random generator seeded from a name, so every picture is reproducible."""
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)
