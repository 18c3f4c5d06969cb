"""Chapter 1's wooden signs that teach the controls, written to "01/kit/":
key caps and a game pad drawn as the level input binds them (arrows and
W A D steer and climb, Space and the pad's first button jump, Esc or the
pad's button 1 or start opens the menu, the pad's stick steers). A level
places them with "prop sign-… X Y SCALE"."""

import os

import pictures
import svg

WOOD, WOOD_DARK, EDGE, GRASS = "#c08a56", "#a8703e", "#4a2e18", "#86c95a"
CAP, CAP_LIP, INK = "#fffaf0", "#d9c7a2", "#3a2414"
BOARD_H, POST_H = 240, 110


def _board(w, body):
    """A board on two posts, its foot at the bottom middle, `body` on it."""
    h = BOARD_H + POST_H
    out = []
    for x in (w * 0.25, w * 0.75):
        out.append(f'<rect x="{x - 13:.0f}" y="{BOARD_H - 20}" width="26" height="{h - BOARD_H + 18}" rx="6" fill="{WOOD_DARK}" stroke="{EDGE}" stroke-width="7"/>')
    out += [
        f'<rect x="5" y="12" width="{w - 10}" height="{BOARD_H - 20}" rx="24" fill="url(#wood)" stroke="{EDGE}" stroke-width="8"/>',
        f'<rect x="14" y="16" width="{w - 28}" height="16" rx="8" fill="{GRASS}"/>',
        f'<rect x="22" y="{BOARD_H - 34}" width="{w - 44}" height="8" rx="4" fill="#000" opacity="0.12"/>',
        body,
    ]
    defs = (
        '<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="#d49a62"/><stop offset="1" stop-color="{WOOD}"/></linearGradient>'
    )
    return svg.document(w, h, "".join(out), defs)


def _cap(x, y, w, h, glyph):
    """A key cap with its top-left at (x, y) and `glyph` (drawn around the
    origin) on its face."""
    return (
        f'<rect x="{x}" y="{y + 8}" width="{w}" height="{h - 4}" rx="16" fill="{CAP_LIP}" stroke="{INK}" stroke-width="7"/>'
        f'<rect x="{x}" y="{y}" width="{w}" height="{h - 10}" rx="16" fill="{CAP}" stroke="{INK}" stroke-width="7"/>'
        f'<g transform="translate({x + w / 2:.1f},{y + (h - 10) / 2:.1f})">{glyph}</g>'
    )


def _arrow(angle, size=30, width=11, colour=INK):
    """An arrow through the origin, pointing right turned by `angle` degrees."""
    s = size
    return (
        f'<g transform="rotate({angle})" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round" fill="none">'
        f'<path d="M{-s},0 L{s},0"/><path d="M{s * 0.35:.1f},{-s * 0.6:.1f} L{s},0 L{s * 0.35:.1f},{s * 0.6:.1f}"/></g>'
    )


def _letter(s, size=50):
    return svg.text(0, size * 0.36, s, size, INK)


def _space():
    return f'<path d="M-46,-10 L-46,14 L46,14 L46,-10" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'


def pad(cx, cy, lit):
    """A game pad 210x130 centred at (cx, cy); `lit` is "stick" or "button":
    the part that does the sign's job is bright, the rest grey."""
    grey, dark, bright = "#b8b4c0", "#4a4656", "#ffd23a"
    out = [
        f'<path d="M{cx - 70},{cy - 50} L{cx + 70},{cy - 50} Q{cx + 105},{cy - 50} {cx + 105},{cy} L{cx + 100},{cy + 45} '
        f'Q{cx + 95},{cy + 68} {cx + 70},{cy + 62} L{cx + 40},{cy + 35} L{cx - 40},{cy + 35} L{cx - 70},{cy + 62} '
        f'Q{cx - 95},{cy + 68} {cx - 100},{cy + 45} L{cx - 105},{cy} Q{cx - 105},{cy - 50} {cx - 70},{cy - 50}Z" '
        f'fill="#e4e0ea" stroke="{dark}" stroke-width="7" stroke-linejoin="round"/>'
    ]
    sx, sy = cx - 52, cy - 4
    knob = bright if lit == "stick" else grey
    out.append(f'<circle cx="{sx}" cy="{sy}" r="30" fill="{dark}"/>')
    out.append(f'<circle cx="{sx}" cy="{sy}" r="19" fill="{knob}" stroke="{dark}" stroke-width="5"/>')
    # Start (button 7) in the middle; the face buttons clockwise from the
    # bottom are 0, 1, 3, 2. Button 1 and start open the menu.
    start = bright if lit == "menu" else grey
    out.append(f'<rect x="{cx - 15}" y="{cy + 12}" width="30" height="14" rx="7" fill="{start}" stroke="{dark}" stroke-width="4"/>')
    bx, by = cx + 52, cy - 4
    for dx, dy, role in ((0, -24, ""), (-24, 0, ""), (24, 0, "menu"), (0, 24, "button")):
        big = lit == role
        out.append(
            f'<circle cx="{bx + dx}" cy="{by + dy}" r="{17 if big else 11}" fill="{bright if big else grey}" '
            f'stroke="{dark}" stroke-width="{5 if big else 4}"/>'
        )
    return "".join(out)


def _pad_with_arrows(cx, cy, angles):
    """The pad with its stick lit and arrows beside it showing which way."""
    out = [pad(cx, cy, "stick")]
    for a in angles:
        if a == 180:
            out.append(f'<g transform="translate({cx - 52},{cy - 78})">{_arrow(180, 22, 9)}</g>')
        elif a == 0:
            out.append(f'<g transform="translate({cx - 52},{cy - 78})">{_arrow(0, 22, 9)}</g>')
        else:
            out.append(f'<g transform="translate({cx - 52},{cy - 80})">{_arrow(-90, 20, 9)}</g>')
    return "".join(out)


def _lit_button(cx, cy):
    """The pad with its first button lit and a spark of motion above it."""
    return pad(cx, cy, "button") + f'<g transform="translate({cx + 52},{cy - 80})">{_arrow(-90, 20, 9)}</g>'


def _divider(x):
    return f'<path d="M{x},60 L{x},{BOARD_H - 50}" stroke="{EDGE}" stroke-width="6" stroke-linecap="round" opacity="0.45"/>'


def _wall(x, w):
    """A bit of meadow wall, grass on top, for the climb and wall jump pictures."""
    return (
        f'<rect x="{x}" y="50" width="{w}" height="{BOARD_H - 80}" rx="8" fill="#8a6a44" stroke="{EDGE}" stroke-width="6"/>'
        f'<rect x="{x}" y="46" width="{w}" height="14" rx="7" fill="{GRASS}" stroke="#2a5a1e" stroke-width="4"/>'
    )


def sign_steer():
    """Walk: ← → (A D), or the stick sideways."""
    body = [
        _cap(36, 46, 96, 96, _arrow(180)),
        _cap(144, 46, 96, 96, _arrow(0)),
        _cap(50, 146, 76, 76, _letter("A", 48)),
        _cap(158, 146, 76, 76, _letter("D", 48)),
        _divider(272),
        _pad_with_arrows(410, 150, (180, 0)),
    ]
    return _board(540, "".join(body))


def _creature_on_wall(x, y, w, side):
    """The creature pressed against a wall on its `side` (-1 left, 1 right)."""
    return pictures.creature(x, y, w, look=(side * -3, -3), rid="s%d" % int(x))


def _step(x, y, n):
    """A small round badge with the step's number."""
    return (
        f'<circle cx="{x}" cy="{y}" r="19" fill="{GRASS}" stroke="{EDGE}" stroke-width="5"/>'
        + svg.text(x, y + 10, str(n), 28, INK)
    )


def sign_climb():
    """Climb as it is done: walking into a wall keeps the floor, so first a
    jump beside the wall (Space) sticks the creature to it, then up (Up, W,
    or the stick up) climbs. The wall stands on the right, as the pillar does
    beside the sign in 01_01."""
    body = [
        _step(44, 160, 1),
        _cap(74, 114, 130, 90, _space()),
        _step(44, 72, 2),
        _cap(74, 36, 72, 72, _arrow(-90, 22, 9)),
        _cap(154, 36, 72, 72, _letter("W", 40)),
        _divider(244),
        _pad_with_arrows(364, 150, (-90,)),
        _divider(484),
        f'<rect x="482" y="194" width="110" height="12" rx="6" fill="{GRASS}" stroke="#2a5a1e" stroke-width="4"/>',
        f'<g opacity="0.45">{pictures.creature(560, 172, 50, look=(2, -3), rid="sc1")}</g>',
        f'<path d="M560,140 L560,112" fill="none" stroke="{INK}" stroke-width="7" stroke-dasharray="10 9" stroke-linecap="round" opacity="0.6"/>',
        _creature_on_wall(564, 100, 50, 1),
        f'<g transform="translate(564,54)">{_arrow(-90, 16, 8)}</g>',
        _step(518, 160, 1),
        _step(518, 62, 2),
        _wall(592, 44),
    ]
    return _board(664, "".join(body))


def sign_jump():
    """Jump: Space, or the pad's first button."""
    body = [
        f'<path d="M40,190 Q100,40 160,190" fill="none" stroke="{INK}" stroke-width="7" stroke-dasharray="14 12" stroke-linecap="round" opacity="0.6"/>',
        pictures.creature(100, 94, 70, look=(2, -3), rid="sj"),
        f'<rect x="24" y="192" width="152" height="12" rx="6" fill="{GRASS}" stroke="#2a5a1e" stroke-width="4"/>',
        _divider(196),
        _cap(220, 80, 180, 100, _space()),
        _divider(424),
        _lit_button(556, 150),
    ]
    return _board(680, "".join(body))


def sign_wall_jump():
    """Off a wall: Space (or the first button) while clinging flies straight out.
    Narrow enough to stand on a 4 m block top at SCALE 0.68."""
    body = [
        _wall(22, 36),
        _creature_on_wall(92, 140, 64, -1),
        f'<path d="M100,96 Q140,52 178,80" fill="none" stroke="{INK}" stroke-width="7" stroke-dasharray="14 12" stroke-linecap="round" opacity="0.6"/>',
        f'<g transform="translate(178,84) rotate(35)">{_arrow(0, 16, 8)}</g>',
        _divider(200),
        _cap(214, 80, 140, 100, _space()),
        _divider(370),
        f'<g transform="translate(472,150) scale(0.9) translate(-472,-150)">{_lit_button(472, 150)}</g>',
    ]
    return _board(580, "".join(body))


def sign_menu():
    """Esc, or the pad's button 1 or start, opens the level's menu ("Leave?")."""
    panel = (
        f'<rect x="466" y="66" width="164" height="120" rx="18" fill="#5a4a66" stroke="#2c1e36" stroke-width="7"/>'
        + svg.text(548, 118, "Leave?", 34, "#fff6e0")
        + '<rect x="492" y="140" width="112" height="14" rx="7" fill="#fff6e0" opacity="0.6"/>'
    )
    body = [
        _cap(30, 80, 120, 100, _letter("Esc", 46)),
        _divider(174),
        pad(300, 140, "menu"),
        f'<g transform="translate(430,126)">{_arrow(0, 18, 9)}</g>',
        panel,
    ]
    return _board(660, "".join(body))


SIGNS = {
    "sign-steer": sign_steer,
    "sign-climb": sign_climb,
    "sign-jump": sign_jump,
    "sign-wall-jump": sign_wall_jump,
    "sign-menu": sign_menu,
}


def draw(data, name):
    svg.render(SIGNS[name](), os.path.join(data, "01", "kit", name + ".png"))


def all_jobs(data):
    return [(draw, (data, name)) for name in SIGNS]
