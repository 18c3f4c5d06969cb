"""The picture kit of each chapter, written to "0C/kit/": backdrop, far
scenery, friend, goal, hazard sheet, cloud, rotater, decorations and a
foreground tuft. README.md lists every file with its size and use."""

import math
import os

import pictures
import svg

# Per chapter: a name, an accent colour for things drawn in colour (layers
# 2 to 4 are untinted outside chapter 4) and its dark.
ACCENT = {
    1: ((104, 178, 62), (44, 100, 34)),
    2: ((240, 150, 178), (150, 70, 104)),
    3: ((212, 160, 70), (116, 78, 30)),
    4: ((96, 236, 214), (24, 110, 120)),
    5: ((238, 196, 80), (120, 90, 20)),
}


def _out(data, chapter, name):
    return os.path.join(data, "%02d" % chapter, "kit", name)


def _tiled(shape_fn, x, W):
    """Draws a shape at x and, where it crosses an edge, again one tile over,
    so the picture repeats without a seam."""
    return shape_fn(x) + shape_fn(x - W) + shape_fn(x + W)


# ---------------------------------------------------------------- backdrop


def backdrop(data, chapter):
    """Layer 0, fixed to the screen: 1280x830, SCALE 2 at screen (1280, 826).
    Light and near-neutral so the level's sky colour tints it (chapter 4
    carries its own cave colours: there layer 0 is only darkened)."""
    W, H = 1280, 830
    rng = svg.seeded("backdrop-%d" % chapter)
    blur = '<filter id="soft" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="18"/></filter>'
    if chapter == 4:
        defs = (
            '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3a3f8f"/>'
            '<stop offset="0.6" stop-color="#2b5a8a"/><stop offset="1" stop-color="#1e6b78"/></linearGradient>' + blur
        )
        out = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>']
        soft = []
        for _ in range(14):
            x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(60, 160)
            col = rng.choice(["#5fe0d0", "#6a8cff", "#4fb0ff"])
            soft.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="{col}" opacity="0.22"/>')
        out.append('<g filter="url(#soft)">' + "".join(soft) + "</g>")
        for _ in range(60):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(1.5, 3.5):.1f}" fill="#c8fff4" opacity="{rng.uniform(0.4, 0.9):.2f}"/>')
        return svg.render(svg.document(W, H, "".join(out), defs), _out(data, chapter, "backdrop.png"))
    top, bottom = {
        1: ("#ffffff", "#e4ecef"),
        2: ("#ffffff", "#f2e9e9"),
        3: ("#f6f6f2", "#dcdcd6"),
        5: ("#d6d8de", "#f4f2ea"),
    }[chapter]
    defs = (
        f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
        f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
        '<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/>'
        '<stop offset="0.3" stop-color="#ffffff" stop-opacity="0.8"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
        + blur
    )
    out = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>']
    soft, sharp = [], []
    if chapter in (1, 2):
        out.append('<circle cx="980" cy="170" r="260" fill="url(#sun)"/>')
        for _ in range(7 if chapter == 1 else 11):
            cx, cy, s = rng.uniform(0, W), rng.uniform(60, 520), rng.uniform(0.6, 1.4)
            parts = "".join(
                f'<ellipse cx="{cx + dx * s:.0f}" cy="{cy + dy * s:.0f}" rx="{rx * s:.0f}" ry="{rx * 0.7 * s:.0f}"/>'
                for dx, dy, rx in ((-70, 10, 60), (-10, -20, 75), (60, 0, 65), (110, 18, 45))
            )
            soft.append(f'<g fill="#ffffff" opacity="0.85">{parts}</g>')
            sharp.append(f'<g fill="#ffffff" opacity="0.9" transform="translate(0,-6)">{parts}</g>')
    elif chapter == 3:
        # A faint great clock face, light rays.
        out.append('<circle cx="640" cy="420" r="330" fill="#ffffff" opacity="0.55"/>')
        out.append('<circle cx="640" cy="420" r="330" fill="none" stroke="#c8c8c0" stroke-width="18"/>')
        for k in range(12):
            a = math.radians(k * 30)
            out.append(
                f'<line x1="{640 + 270 * math.cos(a):.0f}" y1="{420 + 270 * math.sin(a):.0f}" x2="{640 + 305 * math.cos(a):.0f}" '
                f'y2="{420 + 305 * math.sin(a):.0f}" stroke="#c0c0b8" stroke-width="{16 if k % 3 == 0 else 8}" stroke-linecap="round"/>'
            )
        out.append('<line x1="640" y1="420" x2="640" y2="190" stroke="#c8c8c0" stroke-width="16" stroke-linecap="round"/>')
        out.append('<line x1="640" y1="420" x2="800" y2="500" stroke="#c8c8c0" stroke-width="20" stroke-linecap="round"/>')
        for k in range(6):
            x = 100 + k * 220
            out.append(f'<path d="M{x},0 L{x + 90},0 L{x + 260},{H} L{x + 120},{H}Z" fill="#ffffff" opacity="0.25"/>')
    else:
        # Storm: heavy clouds above, a band of light below.
        for _ in range(16):
            cx, cy, r = rng.uniform(-50, W + 50), rng.uniform(-40, 300), rng.uniform(90, 180)
            shade = rng.choice(["#9aa0ac", "#b2b7c2", "#c6cad2"])
            soft.append(f'<circle cx="{cx:.0f}" cy="{cy:.0f}" r="{r:.0f}" fill="{shade}" opacity="0.8"/>')
        soft.append('<path d="M380,0 L560,0 L900,830 L640,830Z" fill="#ffffff" opacity="0.35"/>')
    if soft:
        out.append('<g filter="url(#soft)">' + "".join(soft) + "</g>")
    out += sharp
    svg.render(svg.document(W, H, "".join(out), defs), _out(data, chapter, "backdrop.png"))


# ---------------------------------------------------------------- far scenery


def far(data, chapter):
    """Layer 1, repeating sideways: 2048x700, meant for SCALE 2 (4096x1400
    world px per tile); place tiles 4096 px apart. Pale greys outside
    chapter 4, so the sky tint colours them."""
    W, H = 2048, 700
    rng = svg.seeded("far-%d" % chapter)
    out = []
    if chapter == 1:
        for layer, (col, base, amp) in enumerate((("#e2e6e6", 430, 120), ("#cfd5d4", 520, 90), ("#bcc4c2", 600, 60))):
            n = 4 + layer * 2
            pts = []
            phase = rng.uniform(0, 6.28)
            for i in range(0, W + 1, 16):
                y = base - amp * (0.6 * math.sin(2 * math.pi * n * i / W / 2 + phase) + 0.4 * math.sin(2 * math.pi * (n + 2) * i / W + phase * 2))
                pts.append((i, y))
            d = svg.path_d(pts + [(W, H), (0, H)])
            out.append(f'<path d="{d}" fill="{col}"/>')
            for _ in range(10 + 4 * layer):
                x = rng.uniform(0, W)
                y = base - amp * (0.6 * math.sin(2 * math.pi * n * x / W / 2 + phase) + 0.4 * math.sin(2 * math.pi * (n + 2) * x / W + phase * 2))
                r = 26 + 10 * layer

                def tree(xx, y=y, r=r, col=col):
                    return (
                        f'<rect x="{xx - 4:.0f}" y="{y - r:.0f}" width="8" height="{r:.0f}" fill="{col}"/>'
                        f'<circle cx="{xx:.0f}" cy="{y - r * 1.4:.0f}" r="{r:.0f}" fill="{col}"/>'
                    )

                out.append(_tiled(tree, x, W))
    elif chapter == 2:
        for k in range(7):
            x, y, w = k * W / 7 + rng.uniform(-60, 60), rng.uniform(220, 520), rng.uniform(150, 300)
            col = rng.choice(["#f0eded", "#e6e1e1", "#dcd6d6"])

            def island(xx, y=y, w=w, col=col):
                s = (
                    f'<path d="M{xx - w:.0f},{y:.0f} Q{xx:.0f},{y - 40:.0f} {xx + w:.0f},{y:.0f} '
                    f'L{xx + w * 0.5:.0f},{y + w * 0.45:.0f} L{xx:.0f},{y + w * 0.8:.0f} L{xx - w * 0.55:.0f},{y + w * 0.4:.0f}Z" fill="{col}"/>'
                )
                s += f'<rect x="{xx + w * 0.3:.0f}" y="{y:.0f}" width="10" height="{w * 0.9:.0f}" fill="#f4f4f4" opacity="0.8"/>'
                s += f'<circle cx="{xx - w * 0.3:.0f}" cy="{y - 50:.0f}" r="45" fill="{col}"/>'
                return s

            out.append(_tiled(island, x, W))
        for _ in range(8):
            x, y, r = rng.uniform(0, W), rng.uniform(80, 650), rng.uniform(40, 80)
            out.append(_tiled(lambda xx, y=y, r=r: f'<ellipse cx="{xx:.0f}" cy="{y:.0f}" rx="{r * 2:.0f}" ry="{r * 0.6:.0f}" fill="#f6f6f6"/>', x, W))
    elif chapter == 3:
        for k in range(9):
            x = k * W / 9 + rng.uniform(-40, 40)
            h = rng.uniform(250, 560)
            w = rng.uniform(70, 150)
            col = rng.choice(["#d8d8d2", "#c8c8c0", "#bcbcb4"])

            def tower(xx, h=h, w=w, col=col):
                s = f'<rect x="{xx - w / 2:.0f}" y="{H - h:.0f}" width="{w:.0f}" height="{h:.0f}" fill="{col}"/>'
                s += f'<rect x="{xx - w / 2 - 12:.0f}" y="{H - h:.0f}" width="{w + 24:.0f}" height="24" fill="{col}"/>'
                s += f'<rect x="{xx + w / 4:.0f}" y="{H - h - 80:.0f}" width="24" height="80" fill="{col}"/>'
                s += f'<circle cx="{xx + w / 4 + 12:.0f}" cy="{H - h - 120:.0f}" r="34" fill="#f0f0f0" opacity="0.8"/>'
                return s

            out.append(_tiled(tower, x, W))
        for k in range(5):
            x, y, r = k * W / 5 + 200, rng.uniform(250, 500), rng.uniform(90, 170)
            out.append(_tiled(lambda xx, y=y, r=r: _gear_shape(xx, y, r, 10, "#c4c4bc", hole="#e6e6e0"), x, W))
    elif chapter == 4:
        # Coloured, bright: chapter 4 darkens layer 1 to 0.59.
        out.append(f'<rect width="{W}" height="{H}" fill="#4a5cb0" opacity="0.0"/>')
        for k in range(22):
            x, w, h = k * W / 22 + rng.uniform(-20, 20), rng.uniform(40, 110), rng.uniform(120, 330)
            col = rng.choice(["#6f7fd6", "#7b8ee0", "#6a74c8"])
            out.append(_tiled(lambda xx, w=w, h=h, col=col: f'<path d="M{xx - w / 2:.0f},0 L{xx + w / 2:.0f},0 L{xx + 6:.0f},{h:.0f} L{xx - 6:.0f},{h:.0f}Z" fill="{col}"/>', x, W))
        for k in range(18):
            x, w, h = k * W / 18 + rng.uniform(-30, 30), rng.uniform(60, 140), rng.uniform(140, 300)
            col = rng.choice(["#5f6fc6", "#6878d0"])
            out.append(_tiled(lambda xx, w=w, h=h, col=col: f'<path d="M{xx - w / 2:.0f},{H} L{xx + w / 2:.0f},{H} L{xx + 8:.0f},{H - h:.0f} L{xx - 8:.0f},{H - h:.0f}Z" fill="{col}"/>', x, W))
        for _ in range(40):
            x, y = rng.uniform(0, W), rng.uniform(100, 600)
            out.append(_tiled(lambda xx, y=y: f'<circle cx="{xx:.0f}" cy="{y:.0f}" r="5" fill="#b8fff0"/>', x, W))
    else:
        for layer, (col, base, amp, snow) in enumerate((("#d4d6dc", 330, 230, True), ("#b8bcc6", 470, 170, True), ("#a2a7b2", 580, 110, False))):
            n = 5 + layer * 3
            pts = []
            for i in range(n + 1):
                x = i * W / n
                y = base - (amp if i % 2 == 0 else amp * 0.25) * (0.7 + 0.3 * ((i * 7919 + layer) % 5) / 4)
                if i == n:
                    y = pts[0][1]
                pts.append((x, y))
            d = svg.path_d(pts + [(W, H), (0, H)])
            out.append(f'<path d="{d}" fill="{col}" stroke-linejoin="round"/>')
            if snow:
                for i in range(0, n + 1, 2):
                    px, py = pts[i]
                    cap = f'<path d="M{{x0:.0f}},{py:.0f} l-50,60 l25,-8 l25,20 l25,-20 l25,8Z" fill="#f6f7fa"/>'
                    out.append(_tiled(lambda xx, cap=cap: cap.format(x0=xx), px, W))
    svg.render(svg.document(W, H, "".join(out)), _out(data, chapter, "far.png"))


def _gear_shape(cx, cy, r, teeth, fill, stroke=None, hole=None, sw=6, rot=0.0):
    pts = []
    for i in range(teeth * 4):
        a = rot + 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * 0.82
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s = f'<path d="{svg.path_d(pts)}" fill="{fill}"' + (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else "") + "/>"
    if hole:
        s += f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r * 0.28:.1f}" fill="{hole}"' + (f' stroke="{stroke}" stroke-width="{sw}"' if stroke else "") + "/>"
    return s


# ---------------------------------------------------------------- friend, goal


def friend_pic(data, chapter):
    """Layer 3: a friend, 96x96 (a bubble of about 86 px)."""
    body = pictures.friend(48, 48, 40, rid="k", glow=(chapter == 4))
    svg.render(svg.document(96, 96, body), _out(data, chapter, "friend.png"))


def goal_pic(data, chapter):
    """The goal (reach 1.1 m): a glowing home bubble, 220x220, centred on the goal."""
    acc, dark = ACCENT[chapter]
    defs = (
        '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fffbe0"/>'
        '<stop offset="0.45" stop-color="#ffe98a" stop-opacity="0.85"/><stop offset="1" stop-color="#ffd24a" stop-opacity="0"/></radialGradient>'
    )
    out = [
        '<circle cx="110" cy="110" r="108" fill="url(#glow)"/>',
        f'<circle cx="110" cy="110" r="62" fill="#fff6c8" fill-opacity="0.6" stroke="{svg.rgb(dark)}" stroke-width="7"/>',
    ]
    # A little house shape inside: the creature's home.
    out.append(
        f'<path d="M80,128 L80,104 L110,80 L140,104 L140,128Z" fill="{svg.rgb(acc)}" stroke="{svg.rgb(dark)}" stroke-width="6" stroke-linejoin="round"/>'
    )
    out.append(f'<rect x="101" y="108" width="18" height="20" rx="8" fill="{svg.rgb(dark)}"/>')
    for k in range(8):
        a = math.radians(k * 45 + 22)
        out.append(
            f'<path d="{svg.star_d(110 + 86 * math.cos(a), 110 + 86 * math.sin(a), 11, 4.5, 4, a)}" fill="#fffbe0" stroke="#e0a020" stroke-width="2"/>'
        )
    out.append('<ellipse cx="88" cy="78" rx="16" ry="8" fill="#fff" opacity="0.8" transform="rotate(-35 88 78)"/>')
    svg.render(svg.document(220, 220, "".join(out), defs), _out(data, chapter, "goal.png"))


# ---------------------------------------------------------------- hazards


HAZARD_FRAMES = 8


def hazard(data, chapter):
    """Obstacle sheet: 8 frames of 256x256 in a row (2048x256), looping.
    Its reach (1.6 m from the creature's centre) shows as spikes and a
    pulsing warning aura out to about 120 px."""
    F = 256
    out = []
    rng = svg.seeded("hazard-%d" % chapter)
    for f in range(HAZARD_FRAMES):
        cx, cy = F * f + F / 2, F / 2
        ph = 2 * math.pi * f / HAZARD_FRAMES
        pulse = 0.5 + 0.5 * math.sin(ph)
        # One loop turns spikes by one spike pitch (22.5 degrees), so it repeats seamlessly.
        rot = f * 22.5 / HAZARD_FRAMES
        dash = 2 * math.pi * 116 / 24
        g = []
        aura_col = {1: "#ff5a2a", 2: "#ff4a6a", 3: "#ff6a1a", 4: "#ff4f7a", 5: "#ffd21a"}[chapter]
        g.append(
            f'<circle cx="{cx}" cy="{cy}" r="{112 + 6 * pulse:.1f}" fill="{aura_col}" opacity="{0.16 + 0.1 * pulse:.2f}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="116" fill="none" stroke="{aura_col}" stroke-width="5" '
            f'stroke-dasharray="{dash * 0.56:.3f} {dash * 0.44:.3f}" opacity="{0.55 + 0.3 * pulse:.2f}" '
            f'transform="rotate({f * 15.0 / HAZARD_FRAMES:.3f} {cx} {cy})"/>'
        )
        if chapter == 3:
            # A spinning saw blade with warning stripes.
            r = 92
            teeth = []
            for i in range(24):
                a = math.radians(f * 90.0 / HAZARD_FRAMES + i * 15)
                a2 = math.radians(f * 90.0 / HAZARD_FRAMES + i * 15 + 11)
                teeth.append((cx + r * 0.78 * math.cos(a), cy + r * 0.78 * math.sin(a)))
                teeth.append((cx + r * math.cos(a2), cy + r * math.sin(a2)))
            g.append(f'<path d="{svg.path_d(teeth)}" fill="#d8dee2" stroke="#30363a" stroke-width="6" stroke-linejoin="round"/>')
            g.append(f'<circle cx="{cx}" cy="{cy}" r="52" fill="#f2c230" stroke="#30363a" stroke-width="6"/>')
            for i in range(4):
                a = math.radians(f * 90.0 / HAZARD_FRAMES + i * 90)
                g.append(
                    f'<path d="M{cx},{cy} L{cx + 50 * math.cos(a):.1f},{cy + 50 * math.sin(a):.1f} A50,50 0 0 1 '
                    f'{cx + 50 * math.cos(a + 0.78):.1f},{cy + 50 * math.sin(a + 0.78):.1f}Z" fill="#30363a"/>'
                )
            g.append(f'<circle cx="{cx}" cy="{cy}" r="14" fill="#d8dee2" stroke="#30363a" stroke-width="5"/>')
        elif chapter == 5:
            # A crackling ball of lightning: six bolts that turn one sixth of
            # a turn per loop and flicker between two zigzags.
            for i in range(6):
                a = math.radians(i * 60 + f * 60.0 / HAZARD_FRAMES)
                pts = [(cx + 44 * math.cos(a), cy + 44 * math.sin(a))]
                for j in range(1, 5):
                    rr = 44 + j * 17
                    da = 0.14 * (1 if (j + f) % 2 else -1)
                    pts.append((cx + rr * math.cos(a + da), cy + rr * math.sin(a + da)))
                d = svg.path_d(pts, False)
                for colour, width in (("#6a4a00", 14), ("#ffe14a", 8), ("#ffffff", 3)):
                    g.append(
                        f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
                        'stroke-linejoin="round" stroke-linecap="round"/>'
                    )
            g.append(f'<circle cx="{cx}" cy="{cy}" r="{48 + 4 * pulse:.1f}" fill="#ffe14a" stroke="#a06a00" stroke-width="7"/>')
            g.append(f'<circle cx="{cx}" cy="{cy}" r="30" fill="#fffbe0"/>')
            g.append(_angry_face(cx, cy, 30))
        else:
            # A spiky ball: bramble (1), thundercloud puff (2), glowing urchin (4).
            body, spike, edge = {
                1: ("#c0392b", "#f0d060", "#4a1410"),
                2: ("#5a5f74", "#ffe45a", "#22242e"),
                4: ("#ff6a8a", "#fff0a0", "#6a1030"),
            }[chapter]
            n = 16
            pts = []
            for i in range(n * 2):
                a = math.radians(rot + i * 180 / n)
                rr = (106 if i % 2 == 0 else 62) * (1 + 0.03 * pulse)
                pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
            g.append(f'<path d="{svg.path_d(pts)}" fill="{spike}" stroke="{edge}" stroke-width="7" stroke-linejoin="round"/>')
            if chapter == 2:
                puff = "".join(
                    f'<circle cx="{cx + 30 * math.cos(math.radians(a + rot)):.1f}" cy="{cy + 30 * math.sin(math.radians(a + rot)):.1f}" r="40"/>'
                    for a in range(0, 360, 60)
                )
                g.append(f'<g fill="{body}" stroke="{edge}" stroke-width="7">{puff}</g><g fill="{body}">{puff}</g>')
            else:
                g.append(f'<circle cx="{cx}" cy="{cy}" r="66" fill="{body}" stroke="{edge}" stroke-width="7"/>')
            g.append(f'<ellipse cx="{cx - 22}" cy="{cy - 26}" rx="16" ry="9" fill="#fff" opacity="0.5" transform="rotate(-30 {cx - 22} {cy - 26})"/>')
            g.append(_angry_face(cx, cy, 40))
        out.append("".join(g))
    svg.render(svg.document(F * HAZARD_FRAMES, F, "".join(out)), _out(data, chapter, "hazard.png"))


def _angry_face(cx, cy, s):
    k = s / 40
    out = ""
    for side in (-1, 1):
        ex, ey = cx + side * 15 * k, cy - 2 * k
        out += f'<circle cx="{ex:.1f}" cy="{ey:.1f}" r="{7 * k:.1f}" fill="#fff" stroke="#1a0c10" stroke-width="{3 * k:.1f}"/>'
        out += f'<circle cx="{ex - side * 1.5 * k:.1f}" cy="{ey + 1.5 * k:.1f}" r="{3.2 * k:.1f}" fill="#1a0c10"/>'
        out += (
            f'<path d="M{cx + side * 25 * k:.1f},{cy - 14 * k:.1f} L{cx + side * 6 * k:.1f},{cy - 7 * k:.1f}" '
            f'stroke="#1a0c10" stroke-width="{4.5 * k:.1f}" stroke-linecap="round"/>'
        )
    out += (
        f'<path d="M{cx - 12 * k:.1f},{cy + 18 * k:.1f} L{cx - 6 * k:.1f},{cy + 13 * k:.1f} L{cx:.1f},{cy + 18 * k:.1f} '
        f'L{cx + 6 * k:.1f},{cy + 13 * k:.1f} L{cx + 12 * k:.1f},{cy + 18 * k:.1f}" fill="none" stroke="#1a0c10" '
        f'stroke-width="{3.5 * k:.1f}" stroke-linejoin="round" stroke-linecap="round"/>'
    )
    return out


# ---------------------------------------------------------------- platforms


def cloud_pic(data, chapter):
    """Cloud platform: 300x100, for the 3.0 m x 1.0 m box c_point (-1.5,-0.5)
    (1.5,-0.5) (1.5,0.5) (-1.5,0.5) at SCALE 1. The flat-ish top is the box's
    top edge. Use SHADE 2 (SHADE 0 or 1 darkens it to 0.47 or 0.31)."""
    W, H = 300, 100
    fill, edge, shadow = {
        1: ("#ffffff", "#8fb7cf", "#dceaf2"),
        2: ("#fff4f6", "#d98aa6", "#f8d8e2"),
        3: ("#f4f1ea", "#9a9484", "#dedad0"),
        4: ("#d6fff8", "#3fb8b0", "#a8eee4"),
        5: ("#e6e9f0", "#5c6478", "#c4c9d6"),
    }[chapter]
    rng = svg.seeded("cloud-%d" % chapter)
    puffs = []
    for i in range(7):
        x = 34 + i * 38.7
        r = 30 + rng.uniform(-3, 5) + (6 if 1 <= i <= 5 else 0)
        puffs.append((x, 40 + rng.uniform(-3, 3), r))
    parts = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}"/>' for x, y, r in puffs)
    base = '<rect x="8" y="30" width="284" height="62" rx="31"/>'
    out = [
        f'<g fill="{edge}" stroke="{edge}" stroke-width="10">{parts}{base}</g>',
        f'<g fill="{fill}">{parts}{base}</g>',
        f'<rect x="22" y="62" width="256" height="24" rx="12" fill="{shadow}"/>',
    ]
    for x, y, r in puffs[1:6:2]:
        out.append(f'<ellipse cx="{x - 8:.1f}" cy="{y - r * 0.45:.1f}" rx="{r * 0.35:.1f}" ry="{r * 0.16:.1f}" fill="#fff" opacity="0.9"/>')
    if chapter == 5:
        out.append('<path d="M150,90 L138,100 L152,100 L144,100" fill="none"/>')
    svg.render(svg.document(W, H, "".join(out)), _out(data, chapter, "cloud.png"))


def rotater_pic(data, chapter):
    """Moving platform: 300x60, for the 3.0 m x 0.6 m box r_point (-1.5,-0.3)
    (1.5,-0.3) (1.5,0.3) (-1.5,0.3) at SCALE 1; SHADE 2 keeps its colours."""
    W, H = 300, 60
    body, trim, edge, bolt = {
        1: ("#b07a48", "#86c95a", "#4a2e18", "#d8b080"),
        2: ("#f0d2c4", "#f7a6c4", "#8a5660", "#fff2ea"),
        3: ("#4f7f82", "#e0a848", "#1e3234", "#f6d88a"),
        4: ("#a8b4f4", "#7ef0dc", "#3a3c86", "#e4f8ff"),
        5: ("#7a8296", "#f2cf5a", "#2a2e3a", "#f8f0c8"),
    }[chapter]
    out = [
        f'<rect x="4" y="4" width="292" height="52" rx="14" fill="{body}" stroke="{edge}" stroke-width="8"/>',
        f'<rect x="8" y="8" width="284" height="14" rx="7" fill="{trim}"/>',
        f'<rect x="14" y="40" width="272" height="8" rx="4" fill="#000" opacity="0.15"/>',
    ]
    for x in (28, 150, 272):
        out.append(f'<circle cx="{x}" cy="33" r="7" fill="{bolt}" stroke="{edge}" stroke-width="3"/>')
    if chapter == 3:
        for x in range(50, 260, 40):
            out.append(f'<path d="M{x},26 L{x + 20},50" stroke="{edge}" stroke-width="6" opacity="0.5"/>')
    if chapter == 1:
        for x in range(60, 250, 60):
            out.append(f'<path d="M{x},30 Q{x + 25},34 {x + 40},30" stroke="{edge}" stroke-width="3" fill="none" opacity="0.5"/>')
    svg.render(svg.document(W, H, "".join(out)), _out(data, chapter, "rotater.png"))


# ---------------------------------------------------------------- decorations


def decorations(data, chapter):
    """Scenery for layers 2 to 4 (see README.md for the sizes)."""
    rng = svg.seeded("deco-%d" % chapter)
    acc, dark = ACCENT[chapter]
    if chapter == 1:
        _flower(data, chapter, "flower-a.png", "#ffd23a", "#ffffff", "#4a9a3a")
        _flower(data, chapter, "flower-b.png", "#ff6a7a", "#ffe07a", "#4a9a3a")
        _tree(data, chapter, "tree.png", "#6cbf4a", "#3f7f2d", "#8a5a34")
        _bush(data, chapter, "bush.png", "#78c258", "#3f7f2d", rng, berries="#ff5a6a")
    elif chapter == 2:
        _flower(data, chapter, "flower-a.png", "#ff9ec0", "#fff2a0", "#8ac27a")
        _flower(data, chapter, "flower-b.png", "#ffffff", "#ffb0c8", "#8ac27a")
        _tree(data, chapter, "tree.png", "#ffb8d0", "#c46a8e", "#9a6a5a")
        _bush(data, chapter, "bush.png", "#ffc8da", "#c46a8e", rng, berries="#ffffff")
    elif chapter == 3:
        for name, r, teeth, col in (("gear-big.png", 150, 14, "#d4a04a"), ("gear-small.png", 70, 9, "#5f9aa0")):
            size = int(2 * r + 20)
            body = _gear_shape(size / 2, size / 2, r, teeth, col, stroke="#2a2a26", hole="#2a2a26", sw=8)
            body += f'<circle cx="{size / 2}" cy="{size / 2}" r="{r * 0.55:.0f}" fill="none" stroke="#000" stroke-opacity="0.2" stroke-width="10"/>'
            svg.render(svg.document(size, size, body), _out(data, chapter, name))
        _lamp(data, chapter)
        _pipe(data, chapter)
    elif chapter == 4:
        _mushroom(data, chapter)
        _crystal(data, chapter)
        _fireflies(data, chapter)
        _bush(data, chapter, "bush.png", "#7ef0dc", "#2a8a8a", rng, berries="#fff6a0")
    else:
        _pine(data, chapter)
        _flag(data, chapter)
        _rock(data, chapter)
        _flower(data, chapter, "flower-a.png", "#ffffff", "#ffd23a", "#6a8a6a")
    _tuft(data, chapter)


def _flower(data, chapter, name, petal, centre, stem):
    """A flower 80x160, its stem's foot at the bottom middle."""
    out = [
        f'<path d="M40,160 Q34,110 40,56" fill="none" stroke="#2a4a20" stroke-width="12" stroke-linecap="round"/>',
        f'<path d="M40,160 Q34,110 40,56" fill="none" stroke="{stem}" stroke-width="6" stroke-linecap="round"/>',
        f'<path d="M38,120 Q14,104 10,112 Q18,128 38,124Z" fill="{stem}" stroke="#2a4a20" stroke-width="4"/>',
    ]
    for k in range(6):
        a = k * 60
        out.append(
            f'<ellipse cx="40" cy="24" rx="12" ry="20" fill="{petal}" stroke="#5a3030" stroke-opacity="0.6" stroke-width="4" transform="rotate({a} 40 44)"/>'
        )
    out.append(f'<circle cx="40" cy="44" r="12" fill="{centre}" stroke="#5a3030" stroke-opacity="0.6" stroke-width="4"/>')
    svg.render(svg.document(80, 160, "".join(out)), _out(data, chapter, name))


def _tree(data, chapter, name, leaf, leaf_dark, trunk):
    """A tree 400x520, its trunk's foot at the bottom middle."""
    rng = svg.seeded(name + str(chapter))
    out = [
        f'<path d="M176,520 Q186,400 170,300 L230,300 Q214,400 224,520Z" fill="{trunk}" stroke="#3a2414" stroke-width="8" stroke-linejoin="round"/>',
        f'<path d="M200,380 Q250,330 290,320" fill="none" stroke="#3a2414" stroke-width="16" stroke-linecap="round"/>',
        f'<path d="M200,380 Q250,330 290,320" fill="none" stroke="{trunk}" stroke-width="8" stroke-linecap="round"/>',
    ]
    blobs = [(200, 190, 150), (110, 250, 95), (290, 250, 95), (200, 125, 100), (140, 160, 90), (270, 160, 90)]
    path = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in blobs)
    out.append(f'<g fill="{leaf_dark}" stroke="{leaf_dark}" stroke-width="14">{path}</g>')
    out.append(f'<g fill="{leaf}">{path}</g>')
    for _ in range(14):
        x, y = rng.uniform(80, 320), rng.uniform(60, 290)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(10, 20):.0f}" fill="#ffffff" opacity="0.22"/>')
    svg.render(svg.document(400, 520, "".join(out)), _out(data, chapter, name))


def _bush(data, chapter, name, leaf, leaf_dark, rng, berries):
    """A bush 260x150, its foot along the bottom."""
    blobs = [(60, 100, 50), (130, 80, 68), (200, 100, 52), (100, 60, 40), (170, 55, 38)]
    path = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in blobs)
    out = [
        f'<clipPath id="b"><rect x="0" y="0" width="260" height="146"/></clipPath>',
        f'<g clip-path="url(#b)"><g fill="{leaf_dark}" stroke="{leaf_dark}" stroke-width="12">{path}</g><g fill="{leaf}">{path}</g></g>',
    ]
    for _ in range(8):
        x, y = rng.uniform(40, 220), rng.uniform(40, 120)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="8" fill="{berries}" stroke="{leaf_dark}" stroke-width="3"/>')
    out.append(f'<rect x="10" y="138" width="240" height="10" rx="5" fill="{leaf_dark}"/>')
    svg.render(svg.document(260, 150, "".join(out)), _out(data, chapter, name))


def _lamp(data, chapter):
    """A brass street lamp 120x360, foot at the bottom middle."""
    out = [
        '<rect x="52" y="90" width="16" height="260" fill="#b8863a" stroke="#3a2a14" stroke-width="6"/>',
        '<rect x="30" y="340" width="60" height="18" rx="6" fill="#b8863a" stroke="#3a2a14" stroke-width="6"/>',
        '<circle cx="60" cy="60" r="58" fill="#ffe9a0" opacity="0.35"/>',
        '<path d="M30,40 L90,40 L80,96 L40,96Z" fill="#fff3c0" stroke="#3a2a14" stroke-width="6" stroke-linejoin="round"/>',
        '<path d="M22,40 L98,40 L60,14Z" fill="#d4a04a" stroke="#3a2a14" stroke-width="6" stroke-linejoin="round"/>',
    ]
    svg.render(svg.document(120, 360, "".join(out)), _out(data, chapter, "lamp.png"))


def _pipe(data, chapter):
    """A copper pipe with a valve wheel, 400x120, for walls and ceilings."""
    out = [
        '<rect x="0" y="36" width="400" height="48" fill="#c87a48" stroke="#4a2a14" stroke-width="7"/>',
        '<rect x="0" y="42" width="400" height="10" fill="#fff" opacity="0.25"/>',
        '<rect x="120" y="26" width="24" height="68" rx="6" fill="#a85a30" stroke="#4a2a14" stroke-width="6"/>',
        '<rect x="280" y="26" width="24" height="68" rx="6" fill="#a85a30" stroke="#4a2a14" stroke-width="6"/>',
    ]
    out.append(_gear_shape(212, 60, 40, 6, "#5f9aa0", stroke="#1e3234", hole="#1e3234", sw=6))
    svg.render(svg.document(400, 120, "".join(out)), _out(data, chapter, "pipe.png"))


def _mushroom(data, chapter):
    """A glowing mushroom 160x180 (layer 3 or 4: chapter 4 leaves those bright)."""
    defs = (
        '<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#8affe8" stop-opacity="0.7"/>'
        '<stop offset="1" stop-color="#8affe8" stop-opacity="0"/></radialGradient>'
    )
    out = [
        '<circle cx="80" cy="80" r="80" fill="url(#g)"/>',
        '<path d="M66,180 Q62,120 70,90 L90,90 Q98,120 94,180Z" fill="#e8f4ff" stroke="#2a4a6a" stroke-width="6"/>',
        '<path d="M14,96 Q20,30 80,26 Q140,30 146,96 Q80,110 14,96Z" fill="#5ff0d8" stroke="#16706e" stroke-width="7" stroke-linejoin="round"/>',
    ]
    for x, y, r in ((52, 60, 9), (90, 48, 11), (118, 74, 7), (72, 84, 6)):
        out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#e4fffa"/>')
    svg.render(svg.document(160, 180, "".join(out), defs), _out(data, chapter, "mushroom.png"))


def _crystal(data, chapter):
    """A crystal cluster 200x200 that glows, foot along the bottom."""
    defs = (
        '<radialGradient id="g" cx="0.5" cy="0.6" r="0.5"><stop offset="0" stop-color="#9fdcff" stop-opacity="0.6"/>'
        '<stop offset="1" stop-color="#9fdcff" stop-opacity="0"/></radialGradient>'
    )
    out = ['<circle cx="100" cy="120" r="100" fill="url(#g)"/>']
    for x, h, w, a, col in ((70, 120, 34, -18, "#7ac8ff"), (130, 110, 30, 20, "#8ae8ff"), (100, 170, 42, 0, "#b4f0ff")):
        out.append(
            f'<path transform="rotate({a} {x} 196)" d="M{x - w / 2},196 L{x - w / 2},{196 - h + w / 2} L{x},{196 - h} L{x + w / 2},{196 - h + w / 2} L{x + w / 2},196Z" '
            f'fill="{col}" stroke="#1e4a8a" stroke-width="6" stroke-linejoin="round"/>'
        )
        out.append(f'<path transform="rotate({a} {x} 196)" d="M{x - w / 4},190 L{x - w / 4},{200 - h + w / 2}" stroke="#fff" stroke-width="6" opacity="0.6"/>')
    svg.render(svg.document(200, 200, "".join(out), defs), _out(data, chapter, "crystal.png"))


def _fireflies(data, chapter):
    """A swarm of fireflies 240x160 (layer 4, sparse)."""
    rng = svg.seeded("fireflies")
    out = []
    for _ in range(9):
        x, y = rng.uniform(20, 220), rng.uniform(20, 140)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="14" fill="#fff6a0" opacity="0.3"/>')
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="5" fill="#fffbe0"/>')
    svg.render(svg.document(240, 160, "".join(out)), _out(data, chapter, "fireflies.png"))


def _pine(data, chapter):
    """A snowy pine 260x440, foot at the bottom middle."""
    out = ['<rect x="116" y="360" width="28" height="80" fill="#6a4a34" stroke="#2a1a10" stroke-width="6"/>']
    for k, (y, w) in enumerate(((380, 120), (290, 100), (200, 78), (120, 56))):
        out.append(
            f'<path d="M{130 - w},{y} L130,{y - 150} L{130 + w},{y}Z" fill="#3f6a5a" stroke="#1a2e28" stroke-width="7" stroke-linejoin="round"/>'
        )
        out.append(f'<path d="M{130 - w * 0.55},{y - 68} L130,{y - 150} L{130 + w * 0.55},{y - 68} Q130,{y - 56} {130 - w * 0.55},{y - 68}Z" fill="#f4f6fa"/>')
    svg.render(svg.document(260, 440, "".join(out)), _out(data, chapter, "pine.png"))


def _flag(data, chapter):
    """A summit flag 160x300, pole foot at x 30 of the bottom."""
    out = [
        '<rect x="24" y="20" width="12" height="280" fill="#d8d0c0" stroke="#2a2e3a" stroke-width="5"/>',
        '<path d="M36,30 Q90,16 150,40 Q110,60 150,86 Q90,70 36,90Z" fill="#f2cf5a" stroke="#6a4a10" stroke-width="6" stroke-linejoin="round"/>',
        '<circle cx="30" cy="18" r="10" fill="#f2cf5a" stroke="#6a4a10" stroke-width="4"/>',
    ]
    svg.render(svg.document(160, 300, "".join(out)), _out(data, chapter, "flag.png"))


def _rock(data, chapter):
    """A standing rock 220x200, foot along the bottom."""
    out = [
        '<path d="M20,200 L40,90 L90,30 L150,50 L200,120 L210,200Z" fill="#8a92a6" stroke="#2a2e3a" stroke-width="8" stroke-linejoin="round"/>',
        '<path d="M90,30 L110,110 L40,90" fill="none" stroke="#2a2e3a" stroke-width="5" opacity="0.5"/>',
        '<path d="M90,30 L150,50 L130,62 L100,50Z" fill="#f4f6fa"/>',
    ]
    svg.render(svg.document(220, 200, "".join(out)), _out(data, chapter, "rock.png"))


def _tuft(data, chapter):
    """Foreground tuft 200x70 for layer 4 (drawn over the creature): keep
    it sparse, at the foot of walls, away from friends and hazards."""
    col, dark = {
        1: ("#5aa83c", "#2a5a1e"),
        2: ("#f7b6cc", "#a65a78"),
        3: ("#c8903a", "#5a3a14"),
        4: ("#6ee8d2", "#1e7a78"),
        5: ("#eef0f4", "#6a7284"),
    }[chapter]
    rng = svg.seeded("tuft-%d" % chapter)
    out = []
    for i in range(9):
        x = 20 + i * 20 + rng.uniform(-5, 5)
        h = rng.uniform(35, 66)
        lean = rng.uniform(-14, 14)
        out.append(
            f'<path d="M{x - 9:.0f},70 Q{x - 4:.0f},{70 - h * 0.6:.0f} {x + lean:.0f},{70 - h:.0f} Q{x + 3:.0f},{70 - h * 0.5:.0f} {x + 9:.0f},70Z" '
            f'fill="{col}" stroke="{dark}" stroke-width="4" stroke-linejoin="round"/>'
        )
    svg.render(svg.document(200, 70, "".join(out)), _out(data, chapter, "tuft.png"))


def all_jobs(data):
    jobs = []
    for c in range(1, 6):
        for fn in (backdrop, far, friend_pic, goal_pic, hazard, cloud_pic, rotater_pic, decorations):
            jobs.append((fn, (data, c)))
    return jobs
