"""The fixed pictures: the creature's eyes and pupils, the pop animation, the
friend counter, the end picture and the title menu's pictures.

Each function takes the data folder and writes its PNG(s) there; sizes are
those the game draws them at (see README.md)."""

import math
import os

import svg

PURPLE = (112, 83, 121)
PURPLE_DARK = (58, 38, 68)
INK = (44, 30, 54)
SKY = (130, 187, 208)
FRIEND = (120, 226, 214)
FRIEND_DARK = (34, 128, 130)

CHAPTERS = [
    ("Sunny Meadow", (92, 168, 64), (36, 92, 30)),
    ("Sky Isles", (236, 128, 156), (150, 58, 92)),
    ("Clockwork", (214, 150, 52), (120, 74, 20)),
    ("Glow Caves", (64, 110, 206), (24, 40, 110)),
    ("Storm Heights", (96, 110, 134), (36, 42, 60)),
]

DEFAULT_NAMES = [
    ["First Steps", "Up the Wall", "Upside Down", "Hop Along", "Meadow Leap"],
    ["Cloud Nine", "Soft Landing", "Fading Path", "Peach Breeze", "Castles in the Air"],
    ["Tick Tock", "Brass Ferry", "Shuttle Run", "Gear Garden", "Mainspring"],
    ["Lantern Moss", "Spiky Dark", "Crystal Hollow", "Firefly Drop", "Deep Glow"],
    ["Thunder Steps", "Updraft", "Cloudburst", "Eye of the Storm", "The Summit"],
]


def read_names(path):
    """Level names from "CC LL Name" lines; missing entries keep the defaults."""
    names = [list(row) for row in DEFAULT_NAMES]
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.split(None, 2)
                if len(parts) < 3 or not (parts[0].isdigit() and parts[1].isdigit()):
                    continue
                c, lv = int(parts[0]), int(parts[1])
                if 1 <= c <= 5 and 1 <= lv <= 5:
                    names[c - 1][lv - 1] = parts[2].strip()
    except OSError:
        pass
    return names


# ---------------------------------------------------------------- creature


def creature(cx, cy, w, mood="happy", look=(0.0, 0.0), rid="c"):
    """The creature as an illustration: body width w, centred at (cx, cy)."""
    s = w / 106.0
    rx, ry = 53 * s, 46 * s
    g = (
        f'<radialGradient id="{rid}body" cx="0.38" cy="0.32" r="0.75">'
        f'<stop offset="0" stop-color="{svg.rgb(svg.lighter(PURPLE, 0.35))}"/>'
        f'<stop offset="0.6" stop-color="{svg.rgb(PURPLE)}"/>'
        f'<stop offset="1" stop-color="{svg.rgb(svg.darker(PURPLE, 0.8))}"/></radialGradient>'
    )
    out = [
        f'<defs>{g}</defs>',
        f'<ellipse cx="{cx:.1f}" cy="{cy + ry * 0.92:.1f}" rx="{rx * 0.9:.1f}" ry="{ry * 0.16:.1f}" fill="#000" opacity="0.18"/>',
        f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="url(#{rid}body)" '
        f'stroke="{svg.rgb(PURPLE_DARK)}" stroke-width="{max(3, 5 * s):.1f}"/>',
        f'<ellipse cx="{cx - rx * 0.42:.1f}" cy="{cy - ry * 0.55:.1f}" rx="{rx * 0.22:.1f}" ry="{ry * 0.12:.1f}" '
        f'fill="#fff" opacity="0.55" transform="rotate(-25 {cx - rx * 0.42:.1f} {cy - ry * 0.55:.1f})"/>',
    ]
    for side in (-1, 1):
        ex, ey = cx + side * 18 * s, cy - 14 * s
        out.append(
            f'<ellipse cx="{ex:.1f}" cy="{ey:.1f}" rx="{12.5 * s:.1f}" ry="{16 * s:.1f}" fill="#fff" '
            f'stroke="{svg.rgb(PURPLE_DARK)}" stroke-width="{max(2, 3 * s):.1f}"/>'
        )
        px, py = ex + look[0] * s, ey + look[1] * s + 2 * s
        out.append(f'<circle cx="{px:.1f}" cy="{py:.1f}" r="{6.5 * s:.1f}" fill="{svg.rgb(INK)}"/>')
        out.append(f'<circle cx="{px - 2 * s:.1f}" cy="{py - 2.5 * s:.1f}" r="{2.2 * s:.1f}" fill="#fff"/>')
        if mood == "sad":
            out.append(
                f'<path d="M{ex - 15 * s:.1f},{ey - 17 * s:.1f} L{ex + 15 * s:.1f},{ey - 17 * s:.1f} '
                f'L{ex + 15 * s:.1f},{ey - (2 + side * 7) * s:.1f} L{ex - 15 * s:.1f},{ey - (2 - side * 7) * s:.1f}Z" '
                f'fill="{svg.rgb(PURPLE)}" stroke="{svg.rgb(PURPLE_DARK)}" stroke-width="{max(2, 3 * s):.1f}" stroke-linejoin="round"/>'
            )
        out.append(
            f'<ellipse cx="{cx + side * 33 * s:.1f}" cy="{cy + 6 * s:.1f}" rx="{7 * s:.1f}" ry="{4 * s:.1f}" fill="#f59ab8" opacity="0.6"/>'
        )
    if mood == "sad":
        out.append(
            f'<path d="M{cx - 8 * s:.1f},{cy + 14 * s:.1f} Q{cx:.1f},{cy + 7 * s:.1f} {cx + 8 * s:.1f},{cy + 14 * s:.1f}" '
            f'fill="none" stroke="{svg.rgb(INK)}" stroke-width="{max(2, 3 * s):.1f}" stroke-linecap="round"/>'
        )
    else:
        out.append(
            f'<path d="M{cx - 9 * s:.1f},{cy + 7 * s:.1f} Q{cx:.1f},{cy + 17 * s:.1f} {cx + 9 * s:.1f},{cy + 7 * s:.1f}" '
            f'fill="none" stroke="{svg.rgb(INK)}" stroke-width="{max(2, 3 * s):.1f}" stroke-linecap="round"/>'
        )
    return "".join(out)


def icon_svg(size):
    """The creature face-on, filling a square icon of size px. From 48 px up it
    is the creature as drawn elsewhere; smaller icons keep only what still
    reads at that size: a bold outline on whole pixels, big eyes and pupils."""
    if size >= 48:
        return svg.document(size, size, creature(size / 2, size * 0.5, size * 0.88, look=(2, -1), rid="ic"))
    u = size / 16.0
    cx, cy = size / 2, size / 2
    rx, ry = size / 2 - u, size * 0.42
    g = (
        '<radialGradient id="icb" cx="0.38" cy="0.32" r="0.75">'
        f'<stop offset="0" stop-color="{svg.rgb(svg.lighter(PURPLE, 0.35))}"/>'
        f'<stop offset="0.6" stop-color="{svg.rgb(PURPLE)}"/>'
        f'<stop offset="1" stop-color="{svg.rgb(svg.darker(PURPLE, 0.8))}"/></radialGradient>'
    )
    out = [
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - u / 2:.2f}" ry="{ry - u / 2:.2f}" fill="url(#icb)" '
        f'stroke="{svg.rgb(PURPLE_DARK)}" stroke-width="{u:.2f}"/>'
    ]
    for side in (-1, 1):
        ex, ey = cx + side * 3.2 * u, cy - 1.2 * u
        out.append(
            f'<ellipse cx="{ex:.2f}" cy="{ey:.2f}" rx="{2.5 * u:.2f}" ry="{3.2 * u:.2f}" fill="#fff" '
            f'stroke="{svg.rgb(PURPLE_DARK)}" stroke-width="{0.6 * u:.2f}"/>'
        )
        out.append(f'<circle cx="{ex + 0.4 * u:.2f}" cy="{ey + 0.4 * u:.2f}" r="{1.3 * u:.2f}" fill="{svg.rgb(INK)}"/>')
    if size >= 32:
        out.append(
            f'<path d="M{cx - 1.6 * u:.2f},{cy + 3.4 * u:.2f} Q{cx:.2f},{cy + 4.8 * u:.2f} {cx + 1.6 * u:.2f},{cy + 3.4 * u:.2f}" '
            f'fill="none" stroke="{svg.rgb(INK)}" stroke-width="{0.6 * u:.2f}" stroke-linecap="round"/>'
        )
    return svg.document(size, size, "".join(out), g)


def window_icon(data):
    """The window's icon, which the game sets on every window it creates."""
    svg.render(icon_svg(64), os.path.join(data, "Common", "icon.png"))


def friend(cx, cy, r, rid="f", colour=FRIEND, dark=FRIEND_DARK, glow=False):
    """A friend: a translucent bubble with a highlight and a tiny face."""
    g = (
        f'<radialGradient id="{rid}g" cx="0.4" cy="0.35" r="0.7">'
        f'<stop offset="0" stop-color="#fff" stop-opacity="0.95"/>'
        f'<stop offset="0.35" stop-color="{svg.rgb(svg.lighter(colour, 0.3))}" stop-opacity="0.85"/>'
        f'<stop offset="1" stop-color="{svg.rgb(colour)}" stop-opacity="0.75"/></radialGradient>'
    )
    out = [f"<defs>{g}</defs>"]
    if glow:
        out.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 1.18:.1f}" fill="{svg.rgb(colour)}" opacity="0.3"/>')
    out += [
        f'<circle cx="{cx}" cy="{cy}" r="{r:.1f}" fill="url(#{rid}g)" stroke="{svg.rgb(dark)}" stroke-width="{max(2.5, r * 0.1):.1f}"/>',
        f'<ellipse cx="{cx - r * 0.38:.1f}" cy="{cy - r * 0.45:.1f}" rx="{r * 0.28:.1f}" ry="{r * 0.16:.1f}" fill="#fff" '
        f'transform="rotate(-35 {cx - r * 0.38:.1f} {cy - r * 0.45:.1f})"/>',
        f'<circle cx="{cx + r * 0.52:.1f}" cy="{cy - r * 0.1:.1f}" r="{r * 0.07:.1f}" fill="#fff" opacity="0.9"/>',
    ]
    for side in (-1, 1):
        out.append(f'<circle cx="{cx + side * r * 0.28:.1f}" cy="{cy + r * 0.05:.1f}" r="{r * 0.1:.1f}" fill="{svg.rgb(INK)}"/>')
        out.append(
            f'<ellipse cx="{cx + side * r * 0.5:.1f}" cy="{cy + r * 0.25:.1f}" rx="{r * 0.12:.1f}" ry="{r * 0.07:.1f}" fill="#f58fb0" opacity="0.7"/>'
        )
    out.append(
        f'<path d="M{cx - r * 0.14:.1f},{cy + r * 0.28:.1f} Q{cx:.1f},{cy + r * 0.42:.1f} {cx + r * 0.14:.1f},{cy + r * 0.28:.1f}" '
        f'fill="none" stroke="{svg.rgb(INK)}" stroke-width="{max(1.5, r * 0.07):.1f}" stroke-linecap="round"/>'
    )
    return "".join(out)


def eyes(data):
    """Eyes over the body: image px (x, y) shows at world offset
    ((x - 48) * 0.9, (y - 65) * 0.8) from the creature's centre."""
    W, H = 96, 130

    def img(wx, wy):
        return 48 + wx / 0.9, 65 + wy / 0.8

    for name, sad in (("eyes", False), ("eyes-sad", True)):
        out = []
        # A gloss spot on the body, upper left (the body ellipse's centre is 8 px up).
        hx, hy = img(-26, -40)
        out.append(
            f'<ellipse cx="{hx:.1f}" cy="{hy:.1f}" rx="10" ry="6" fill="#fff" opacity="0.45" transform="rotate(-30 {hx:.1f} {hy:.1f})"/>'
        )
        for side in (-1, 1):
            ex, ey = img(side * 18, -20)
            rx, ry = 12.5 / 0.9, 16 / 0.8
            out.append(
                f'<ellipse cx="{ex:.1f}" cy="{ey:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="#fff" '
                f'stroke="{svg.rgb(PURPLE_DARK)}" stroke-width="3.5"/>'
            )
            if sad:
                # Pupils look down (the pupils picture is hidden while sad) and lids droop.
                px, py = img(side * 18 - side * 2, -13)
                out.append(f'<ellipse cx="{px:.1f}" cy="{py:.1f}" rx="{7 / 0.9:.1f}" ry="{7 / 0.8:.1f}" fill="{svg.rgb(INK)}"/>')
                lid_in, lid_out = -20 - 4, -20 + 5
                x_in, y_in = img(side * 4, lid_in)
                x_out, y_out = img(side * 33, lid_out)
                top_in = img(side * 4, -42)
                top_out = img(side * 33, -42)
                out.append(
                    f'<path d="M{top_in[0]:.1f},{top_in[1]:.1f} L{top_out[0]:.1f},{top_out[1]:.1f} '
                    f'L{x_out:.1f},{y_out:.1f} L{x_in:.1f},{y_in:.1f}Z" fill="{svg.rgb(PURPLE)}"/>'
                )
                out.append(
                    f'<path d="M{x_in:.1f},{y_in:.1f} L{x_out:.1f},{y_out:.1f}" stroke="{svg.rgb(PURPLE_DARK)}" '
                    f'stroke-width="4" stroke-linecap="round"/>'
                )
            cx, cy = img(side * 32, 4)
            out.append(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="7" ry="5" fill="#f59ab8" opacity="0.55"/>')
        mx0, my0 = img(-8, 12 if sad else 6)
        mx1, my1 = img(8, 12 if sad else 6)
        qx, qy = img(0, 6 if sad else 14)
        out.append(
            f'<path d="M{mx0:.1f},{my0:.1f} Q{qx:.1f},{qy:.1f} {mx1:.1f},{my1:.1f}" fill="none" '
            f'stroke="{svg.rgb(INK)}" stroke-width="3.5" stroke-linecap="round"/>'
        )
        if sad:
            tx, ty = img(-24, -2)
            out.append(
                f'<path d="M{tx:.1f},{ty - 7:.1f} Q{tx + 5:.1f},{ty + 2:.1f} {tx:.1f},{ty + 5:.1f} Q{tx - 5:.1f},{ty + 2:.1f} {tx:.1f},{ty - 7:.1f}Z" '
                f'fill="#9fd8f5" stroke="#4a8db5" stroke-width="1.5"/>'
            )
        svg.render(svg.document(W, H, "".join(out)), os.path.join(data, "Common", name + ".png"))

    # Pupils: origin (32, 55), scale 1, placed at the centre plus the gaze.
    out = []
    for side in (-1, 1):
        px, py = 32 + side * 18, 55 - 20 + 1
        out.append(f'<circle cx="{px}" cy="{py}" r="6" fill="{svg.rgb(INK)}"/>')
        out.append(f'<circle cx="{px - 2}" cy="{py - 2.5}" r="2.2" fill="#fff"/>')
    svg.render(svg.document(64, 110, "".join(out)), os.path.join(data, "Common", "pupils.png"))


def pop(data):
    """Five 128x128 frames of a bubble bursting into droplets and fading."""
    rng = svg.seeded("pop")
    drops = [(2 * math.pi * (k + rng.uniform(-0.3, 0.3)) / 12, rng.uniform(0.8, 1.15), rng.uniform(0.7, 1.3)) for k in range(12)]
    out = []
    for f in range(5):
        cx, cy = 64 + 128 * f, 64
        fade = [1.0, 0.95, 0.8, 0.55, 0.25][f]
        g = []
        if f == 0:
            g.append(f'<circle cx="{cx}" cy="{cy}" r="40" fill="#d8f4ff" fill-opacity="0.35" stroke="#ffffff" stroke-width="7"/>')
            g.append(f'<circle cx="{cx}" cy="{cy}" r="40" fill="none" stroke="#6ab0d0" stroke-width="2.5"/>')
            g.append(f'<ellipse cx="{cx - 15}" cy="{cy - 18}" rx="11" ry="6" fill="#fff" transform="rotate(-35 {cx - 15} {cy - 18})"/>')
        elif f == 1:
            # The skin tears: arcs with gaps, a flash in the middle.
            g.append(f'<circle cx="{cx}" cy="{cy}" r="30" fill="#fff" opacity="0.5"/>')
            for k in range(6):
                a0 = k * 60 + 10
                a1 = a0 + 38
                p0 = (cx + 48 * math.cos(math.radians(a0)), cy + 48 * math.sin(math.radians(a0)))
                p1 = (cx + 48 * math.cos(math.radians(a1)), cy + 48 * math.sin(math.radians(a1)))
                g.append(
                    f'<path d="M{p0[0]:.1f},{p0[1]:.1f} A48,48 0 0 1 {p1[0]:.1f},{p1[1]:.1f}" fill="none" '
                    f'stroke="#fff" stroke-width="7" stroke-linecap="round"/>'
                )
        if f >= 1:
            dist = [0, 30, 44, 53, 58][f]
            size = [0, 5, 6.5, 5, 3.5][f]
            for a, dk, sk in drops:
                x, y = cx + math.cos(a) * dist * dk, cy + math.sin(a) * dist * dk + f * f * 0.8
                r = size * sk
                g.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r + 1.5:.1f}" fill="#6ab0d0"/>')
                g.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#eafaff"/>')
        if f == 2:
            for k in range(8):
                a = math.radians(k * 45 + 22)
                g.append(
                    f'<line x1="{cx + 20 * math.cos(a):.1f}" y1="{cy + 20 * math.sin(a):.1f}" x2="{cx + 34 * math.cos(a):.1f}" '
                    f'y2="{cy + 34 * math.sin(a):.1f}" stroke="#fff" stroke-width="5" stroke-linecap="round"/>'
                )
        out.append(f'<g opacity="{fade}">' + "".join(g) + "</g>")
    svg.render(svg.document(640, 128, "".join(out)), os.path.join(data, "Common", "pop.png"))


def counter(data):
    """The friend counter: five slots, N of them holding a friend."""
    W, H = 320, 84
    for n in range(6):
        out = [
            f'<rect x="4" y="6" width="{W - 8}" height="{H - 12}" rx="36" fill="#ffffff" fill-opacity="0.75" '
            f'stroke="{svg.rgb(INK)}" stroke-opacity="0.7" stroke-width="5"/>'
        ]
        for i in range(5):
            cx, cy = 40 + 60 * i, H / 2
            if i < n:
                out.append(friend(cx, cy, 25, rid="s%d" % i))
            else:
                out.append(
                    f'<circle cx="{cx}" cy="{cy}" r="22" fill="#ffffff" fill-opacity="0.35" stroke="{svg.rgb(INK)}" '
                    f'stroke-opacity="0.6" stroke-width="5" stroke-dasharray="9 6"/>'
                )
        name = "friend-bubble.png" if n == 0 else "friend-bubble-%d.png" % n
        svg.render(svg.document(W, H, "".join(out)), os.path.join(data, "Common", name))


def _pill(width, height, body):
    """A quiet dark label with light text: drawn over the level, it must stay out of the way."""
    return (
        f'<rect x="3" y="3" width="{width - 6}" height="{height - 6}" rx="{(height - 6) / 2:.0f}" '
        f'fill="{svg.rgb(INK)}" fill-opacity="0.55" stroke="#ffffff" stroke-opacity="0.5" stroke-width="3"/>'
        + body
    )


def assists(data):
    """Labels of the player's helps, drawn over the level at the counter's scale:
    the game speed below 100 % (also over the level's menu), the banner while the
    level's replay shows how it is done, and the notice of a level without one.
    They live apart from Common/: a level decodes them only when a help is used,
    so they stay out of its picture budget."""
    os.makedirs(os.path.join(data, "help"), exist_ok=True)
    H = 84
    for percent in range(50, 100, 10):
        W = 280
        body = svg.text(W / 2, 56, "Speed %d %%" % percent, 38, "#ffffff", weight="normal")
        svg.render(svg.document(W, H, _pill(W, H, body)), os.path.join(data, "help", "speed-%d.png" % percent))
    W = 1440
    body = svg.text(44, 57, "Showing how", 42, "#ffe58a", anchor="start") + svg.text(
        385, 57, "\u2014  steer or jump to take over,  Esc to start it yourself", 38, "#ffffff", weight="normal", anchor="start"
    )
    svg.render(svg.document(W, H, _pill(W, H, body)), os.path.join(data, "help", "show-how.png"))
    W = 900
    body = svg.text(W / 2, 57, "No solution to show for this level", 38, "#ffffff", weight="normal")
    svg.render(svg.document(W, H, _pill(W, H, body)), os.path.join(data, "help", "show-none.png"))


def endgame(data):
    """Shown at 2.5 on black after the last level: the creature and its friends."""
    W, H = 1000, 640
    rng = svg.seeded("endgame")
    defs = (
        '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#2a2f6e"/><stop offset="0.55" stop-color="#c0709a"/>'
        '<stop offset="1" stop-color="#ffc98a"/></linearGradient>'
        '<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c8"/>'
        '<stop offset="0.5" stop-color="#ffd980" stop-opacity="0.7"/><stop offset="1" stop-color="#ffb060" stop-opacity="0"/></radialGradient>'
    )
    out = [f'<rect x="0" y="0" width="{W}" height="{H}" rx="40" fill="url(#sky)"/>']
    for _ in range(40):
        x, y = rng.uniform(20, W - 20), rng.uniform(15, 220)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(1.5, 3.5):.1f}" fill="#fff" opacity="{rng.uniform(0.4, 0.9):.2f}"/>')
    out.append(f'<circle cx="500" cy="470" r="220" fill="url(#sun)"/>')
    out.append('<path d="M0,470 Q250,400 500,450 T1000,430 L1000,640 L0,640Z" fill="#7bbf63" stroke="#3c7a34" stroke-width="6"/>')
    out.append('<path d="M0,540 Q300,490 560,530 T1000,520 L1000,640 L0,640Z" fill="#5ea84f"/>')
    for _ in range(16):
        x, y = rng.uniform(30, W - 30), rng.uniform(545, 620)
        col = rng.choice(["#ffd3e2", "#fff3a0", "#ffffff", "#b8d8ff"])
        out.append(f'<path d="{svg.star_d(x, y, 9, 4, 5, rng.uniform(0, 1))}" fill="{col}" stroke="#3c7a34" stroke-width="2"/>')
    out.append(creature(500, 430, 150, look=(0, -3), rid="ec"))
    for i, (x, y) in enumerate(((330, 400), (395, 330), (605, 330), (670, 400), (500, 285))):
        out.append(friend(x, y, 36, rid="ef%d" % i))
    out.append('<rect x="0" y="0" width="1000" height="640" rx="40" fill="none" stroke="#1d1733" stroke-width="10"/>')
    out.append(svg.outlined_text(500, 110, "Home at last!", 84, "#fff7d6", svg.rgb(INK), 14))
    out.append(svg.outlined_text(500, 170, "Every friend is safe. Thank you for playing Glorble.", 30, "#ffffff", svg.rgb(INK), 8))
    out.append(svg.outlined_text(500, 612, "Press any key", 30, "#ffffff", svg.rgb(INK), 8))
    svg.render(svg.document(W, H, "".join(out), defs), os.path.join(data, "Common", "endgame.png"))


# ---------------------------------------------------------------- title menu


# Every control of the game, as the panel's card lists them: what it does,
# its keys (the shipped level.input, and the game's own keys no binding file
# can change), its pad buttons (SFML numbers 0 A, 1 B, 6 Back, 7 Start).
CONTROLS = [
    ("steer, climb", ["\u2190 \u2192 \u2191 \u2193", "W A S D"], "stick"),
    ("jump", ["Space"], "A"),
    ("menu", ["Esc"], "B / Start"),
    ("leave", ["Enter"], "A"),
    ("show me how", ["F1"], "Back"),
    ("full screen", ["F"], ""),
    ("volume", ["[", "]"], ""),
    ("speed", ["PgDn", "PgUp"], ""),
]


def _key_cap(x, y, label, size, fill="#ffffff"):
    """A small key cap with its top-left at (x, y); returns (svg, width)."""
    w = max(size * 1.25, size * 0.64 * len(label) + size * 0.9)
    h = size * 1.3
    return (
        f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{size * 0.3:.1f}" '
        f'fill="{fill}" stroke="{svg.rgb(INK)}" stroke-width="4"/>'
        + svg.text(x + w / 2, y + h * 0.74, label, size, svg.rgb(INK)),
        w,
    )


def menu_panel(data):
    """The menu panel: in a level (drawn at 0.75 in window pixels) Esc goes
    back to the game and Enter leaves the level; on the title screen (at 1.8)
    Esc goes back to the chapter pages and Enter leaves the game. Below, a card
    of every control; its text is 27 px, 48 world px on the title screen."""
    W, H = 860, 560
    defs = (
        '<linearGradient id="card" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fffaf0"/>'
        '<stop offset="1" stop-color="#f0e2f2"/></linearGradient>'
    )
    out = [
        f'<rect x="14" y="20" width="{W - 28}" height="{H - 34}" rx="56" fill="#000" opacity="0.2"/>',
        f'<rect x="10" y="8" width="{W - 20}" height="{H - 28}" rx="56" fill="url(#card)" stroke="{svg.rgb(PURPLE_DARK)}" stroke-width="10"/>',
        svg.outlined_text(W / 2, 96, "Leave?", 80, "#ffffff", svg.rgb(PURPLE_DARK), 16),
    ]
    # Esc and Enter, as before, in one row.
    for x, key, what, col in ((140, "Esc", "back", (84, 160, 210)), (450, "Enter", "leave", (232, 120, 110))):
        w = 54 + 21 * len(key)
        out.append(
            f'<rect x="{x}" y="124" width="{w}" height="56" rx="16" fill="{svg.rgb(col)}" stroke="{svg.rgb(svg.darker(col, 0.55))}" stroke-width="5"/>'
        )
        out.append(svg.text(x + w / 2, 164, key, 36, "#ffffff"))
        out.append(svg.text(x + w + 14, 164, "\u2014 " + what, 36, svg.rgb(INK), anchor="start"))
    # The card: what, keys, pad; one control a row.
    top, row, size = 200, 37, 27
    out.append(
        f'<rect x="40" y="{top}" width="{W - 80}" height="{row * len(CONTROLS) + 22}" rx="26" fill="#ffffff" fill-opacity="0.7" '
        f'stroke="{svg.rgb(PURPLE)}" stroke-opacity="0.45" stroke-width="4"/>'
    )
    out.append(f'<path d="M574,{top + 12} L574,{top + row * len(CONTROLS) + 10}" stroke="{svg.rgb(PURPLE)}" stroke-opacity="0.3" stroke-width="3"/>')
    for i, (what, keys, pad) in enumerate(CONTROLS):
        y = top + 11 + row * i
        out.append(svg.text(238, y + 27, what, size, svg.rgb(INK), weight="normal", anchor="end"))
        x = 254
        for key in keys:
            cap, w = _key_cap(x, y + 1, key, 24)
            out.append(cap)
            x += w + 6
        if pad:
            cap, _ = _key_cap(594, y + 1, pad, 24, fill="#e4e0ea")
            out.append(cap)
    # The pad whose buttons the right column names, in the room below them.
    import signs  # signs draws with this module's creature: imported late

    out.append(f'<g transform="translate(700,462) scale(0.62) translate(-700,-462)">{signs.pad(700, 462, "none")}</g>')
    out.append(creature(760, 92, 84, look=(-4, 2), rid="mc"))
    out.append(friend(96, 84, 30, rid="mf"))
    svg.render(svg.document(W, H, "".join(out), defs), os.path.join(data, "menu", "menu-menu.png"))


def menu_logo(data):
    """The title, centred on the view centre (world (480, 310)): image pixel
    (800, 670) sits there, so the title stands high above the chapter page."""
    W, H = 1600, 1340
    defs = (
        '<linearGradient id="title" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{svg.rgb(svg.lighter(PURPLE, 0.45))}"/>'
        f'<stop offset="1" stop-color="{svg.rgb(PURPLE)}"/></linearGradient>'
    )
    out = [
        svg.text(812, 312, "Glorble", 270, "#000", extra='opacity="0.18"'),
        svg.text(800, 300, "Glorble", 270, "#ffffff", extra='stroke="#ffffff" stroke-width="44" stroke-linejoin="round"'),
        svg.text(800, 300, "Glorble", 270, svg.rgb(PURPLE_DARK), extra=f'stroke="{svg.rgb(PURPLE_DARK)}" stroke-width="20" stroke-linejoin="round"'),
        svg.text(800, 300, "Glorble", 270, "url(#title)"),
    ]
    # Bubbles on the title's letters.
    for x, y, r in ((330, 120, 26), (1290, 130, 20), (1340, 70, 12)):
        out.append(friend(x, y, r, rid="lb%d_%d" % (x, y)))
    # Friends waiting to be found, in the space left of the cursor's column.
    for x, y, r in ((190, 560, 58), (330, 700, 46), (150, 840, 40), (300, 960, 30)):
        out.append(friend(x, y, r, rid="lw%d_%d" % (x, y)))
    hints = (("\u2190 \u2192 chapter", 260), ("\u2191 \u2193 level", 640), ("Enter play", 980), ("Esc menu", 1320))
    for label, x in hints:
        out.append(svg.outlined_text(x, 1250, label, 52, "#ffffff", svg.rgb(INK), 10))
    svg.render(svg.document(W, H, "".join(out), defs), os.path.join(data, "menu", "menu-logo.png"))


def menu_cursor(data):
    """The level mark, origin at its centre, which the menu puts 180 px left
    of the page edge at each row's y. The arrow stands 37 px above the centre,
    level with the middle of the row's letters, and its tip reaches 8 px onto
    the page, short of the row numbers."""
    W, H = 400, 200
    cy = H / 2 - 37
    out = [
        f'<path d="M190,{cy - 34} L330,{cy - 34} L330,{cy - 54} L388,{cy} L330,{cy + 54} L330,{cy + 34} L190,{cy + 34} Q170,{cy} 190,{cy - 34}Z" '
        f'fill="#ffd24a" stroke="{svg.rgb(INK)}" stroke-width="8" stroke-linejoin="round"/>',
        f'<path d="M196,{cy - 24} L326,{cy - 24}" stroke="#fff6c0" stroke-width="8" stroke-linecap="round"/>',
    ]
    out.append(creature(105, cy + 8, 150, look=(5, 0), rid="cc"))
    svg.render(svg.document(W, H, "".join(out)), os.path.join(data, "menu", "menu-cursor.png"))


def menu_levels(data, names):
    """Five pages of 1000x490, one per chapter. The cursor's row centres are
    at page y 205 + 70 * row; each name's baseline is 18 px above that, so the
    fifth name's descenders end at page y 479: smoothed and mipmapped, the
    strip must keep a margin at each page edge or one page shows on the next."""
    W, PH = 1000, 490
    out = []
    for c in range(5):
        top = c * PH
        title, col, dark = CHAPTERS[c]
        out.append(
            f'<rect x="20" y="{top + 22}" width="960" height="118" rx="58" fill="{svg.rgb(col)}" stroke="{svg.rgb(dark)}" stroke-width="8"/>'
        )
        out.append(f'<rect x="50" y="{top + 32}" width="900" height="34" rx="17" fill="#fff" opacity="0.25"/>')
        out.append(
            f'<circle cx="92" cy="{top + 81}" r="46" fill="#ffffff" stroke="{svg.rgb(dark)}" stroke-width="6"/>'
            + svg.text(92, top + 104, str(c + 1), 64, svg.rgb(dark))
        )
        out.append(svg.outlined_text(560, top + 105, title, 72, "#ffffff", svg.rgb(dark), 12))
        for r in range(5):
            base = top + 205 + 70 * r - 18
            out.append(
                f'<circle cx="52" cy="{base - 19}" r="27" fill="{svg.rgb(col)}" stroke="{svg.rgb(dark)}" stroke-width="5"/>'
                + svg.text(52, base - 2, str(r + 1), 44, "#ffffff")
            )
            name = names[c][r]
            size = 54 if len(name) <= 24 else max(40, int(54 * 24 / len(name)))
            out.append(svg.outlined_text(100, base, name, size, "#ffffff", svg.rgb(INK), 10, anchor="start"))
    svg.render(svg.document(W, 5 * PH, "".join(out)), os.path.join(data, "menu", "levels.png"))


def menu_bg(data):
    """The frame drawn last over the title screen at scale 2 (1280x830 covers
    the 2560x1653 view): a soft vignette, clouds in the top corners, a hill
    with the creature in the lower left; the middle stays transparent."""
    W, H = 1280, 830
    rng = svg.seeded("menu-bg")
    defs = (
        '<radialGradient id="vig" cx="0.5" cy="0.5" r="0.75">'
        '<stop offset="0.62" stop-color="#123048" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#123048" stop-opacity="0.45"/></radialGradient>'
    )
    out = [f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#vig)"/>']

    def cloud(cx, cy, s):
        parts = []
        for dx, dy, r in ((-60, 10, 40), (-20, -15, 52), (30, -5, 46), (70, 12, 34), (0, 18, 40)):
            parts.append(f'<circle cx="{cx + dx * s:.0f}" cy="{cy + dy * s:.0f}" r="{r * s:.0f}"/>')
        return (
            f'<g fill="#ffffff" stroke="#a9c9da" stroke-width="6">{"".join(parts)}</g>'
            f'<g fill="#ffffff">{"".join(parts)}</g>'
        )

    out.append(cloud(90, 40, 1.3))
    out.append(cloud(1180, 55, 1.1))
    out.append(cloud(300, 10, 0.7))
    # Hills along the bottom edge.
    out.append('<path d="M0,700 Q120,640 260,700 Q330,735 420,790 L420,830 L0,830Z" fill="#7cc365" stroke="#3f7f35" stroke-width="6"/>')
    out.append('<path d="M900,800 Q1080,730 1280,760 L1280,830 L900,830Z" fill="#7cc365" stroke="#3f7f35" stroke-width="6"/>')
    for _ in range(9):
        x = rng.uniform(20, 360)
        y = 700 + (x - 140) ** 2 / 900 + rng.uniform(6, 30)
        out.append(f'<path d="{svg.star_d(x, y, 10, 4.5, 5, rng.uniform(0, 1))}" fill="#fff3a0" stroke="#3f7f35" stroke-width="2"/>')
    out.append(creature(135, 640, 190, look=(5, -3), rid="bgc"))
    out.append(friend(1215, 640, 30, rid="bgf1"))
    out.append(friend(1170, 560, 20, rid="bgf2"))
    svg.render(svg.document(W, H, "".join(out), defs), os.path.join(data, "menu", "menu-bg.png"))


def all_jobs(data, names_file):
    names = read_names(names_file)
    return [
        (eyes, (data,)),
        (window_icon, (data,)),
        (pop, (data,)),
        (counter, (data,)),
        (assists, (data,)),
        (endgame, (data,)),
        (menu_panel, (data,)),
        (menu_logo, (data,)),
        (menu_cursor, (data,)),
        (menu_levels, (data, names)),
        (menu_bg, (data,)),
    ]
