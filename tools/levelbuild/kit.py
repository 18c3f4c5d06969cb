"""What the level builder takes from the chapter picture kits.

Every picture a level names is listed here with its size in picture pixels,
so that levels build before (or without) the pictures themselves; the
overview tool warns when a picture's real size differs.

Clouds and rotaters come with their physics outline (metres, relative to the
picture's centre, convex, counter-clockwise with y down): the outline traces
the solid part of the picture, so the creature stands where the picture's
top edge is.
"""

import os

CHAPTERS = {
    1: dict(background=(120, 180, 230), backdrop="01/backdrop.png", far="01/far.png", friend="Common/friend.png"),
    2: dict(background=(236, 180, 190), backdrop="02/backdrop.png", far="02/far.png", friend="Common/friend.png"),
    3: dict(background=(96, 140, 140), backdrop="03/backdrop.png", far="03/far.png", friend="Common/friend.png"),
    4: dict(background=(24, 22, 60), backdrop="04/backdrop.png", far="04/far.png", friend="Common/friend.png"),
    5: dict(background=(80, 90, 110), backdrop="05/backdrop.png", far="05/far.png", friend="Common/friend.png"),
}

# Sizes of the kit pictures (picture pixels) when the file is not there yet.
SIZES = {
    "backdrop.png": (1280, 832),
    "far.png": (1024, 512),
    "friend.png": (96, 96),
    "cloud.png": (260, 110),
    "rotater.png": (300, 80),
    "hazard.png": (160, 160),
}


def picture(path):
    """(path, (width, height)) of a kit picture. Sizes come from the table,
    never from the files, so a level builds the same whatever is drawn yet."""
    return path, SIZES.get(os.path.basename(path), (256, 256))


# A cloud: 2.4 m by 0.7 m of fluff whose solid part is the flattened oval
# below (the picture is drawn to this outline).
CLOUD_OUTLINE = [(-1.2, 0.05), (-1.0, -0.2), (-0.5, -0.32), (0.5, -0.32), (1.0, -0.2), (1.2, 0.05), (0.9, 0.3), (-0.9, 0.3)]
# A rotater: a 2.8 m by 0.6 m geared slab.
ROTATER_OUTLINE = [(-1.4, -0.3), (1.4, -0.3), (1.4, 0.3), (-1.4, 0.3)]


def _ccw(outline):
    # Points listed clockwise on screen = positive area with y down.
    a = sum(outline[i][0] * outline[(i + 1) % len(outline)][1] - outline[(i + 1) % len(outline)][0] * outline[i][1] for i in range(len(outline)))
    return outline if a > 0 else list(reversed(outline))


def cloud(chapter):
    """(picture path, outline, scale) of the chapter's cloud."""
    return "%02d/cloud.png" % chapter, _ccw(CLOUD_OUTLINE), 1.0


def rotater(chapter):
    """(picture path, outline, scale) of the chapter's rotater."""
    return "%02d/rotater.png" % chapter, _ccw(ROTATER_OUTLINE), 1.0


def hazard(chapter):
    """(sheet path, frames, frame width, frame height, scale) of the hazard."""
    return "%02d/hazard.png" % chapter, 4, 160, 160, 1.0
