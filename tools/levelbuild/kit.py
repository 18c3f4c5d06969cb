"""What the level builder takes from the chapter picture kits ("0C/kit/").

Every picture a level names is listed here with its size in picture pixels,
so that levels build the same whether or not the pictures are drawn yet; the
overview tool warns when a picture's real size differs.

Clouds and rotaters come with their physics outline (metres, relative to the
picture's centre, convex, counter-clockwise with y down): the kit draws each
to fill exactly that box, so the creature stands where the picture's top is.
"""

# Sky colour per chapter (the far layers are tinted by it, lightened by 60).
BACKGROUND = {
    1: (130, 190, 235),
    2: (236, 178, 192),
    3: (110, 150, 150),
    4: (30, 28, 70),
    5: (96, 104, 128),
}

# Decorations standing on the ground, per chapter: (name, layer, scale).
# Layer 2 stands behind the creature; chapter 4's glowing things go to layer 3,
# which the game does not darken.
DECOR = {
    1: [("flower-a", 2, 1.0), ("flower-b", 2, 1.0), ("bush", 2, 1.0), ("tree", 2, 1.0)],
    2: [("flower-a", 2, 1.0), ("flower-b", 2, 1.0), ("bush", 2, 1.0), ("tree", 2, 1.0)],
    3: [("lamp", 2, 1.0), ("pipe", 2, 1.0), ("gear-small", 2, 1.0), ("gear-big", 2, 1.0)],
    4: [("mushroom", 3, 1.0), ("crystal", 3, 1.0), ("bush", 2, 1.0), ("mushroom", 3, 0.7)],
    5: [("rock", 2, 1.0), ("flower-a", 2, 1.0), ("pine", 2, 0.8), ("pine", 2, 1.0)],
}
# Signs that show the controls, drawn for chapter 1 only and never scattered:
# a level places each where its control is first needed.
SIGNS = {1: ["sign-steer", "sign-climb", "sign-jump", "sign-wall-jump", "sign-menu"]}
# The summit flag is not scattered: a flag reads as a goal or a checkpoint, so
# a level places it on purpose ("prop flag X Y") or not at all.

SIZES = {
    "backdrop": (1280, 830),
    "far": (2048, 700),
    "friend": (96, 96),
    "goal": (220, 220),
    "hazard": (2048, 256),
    "cloud": (300, 100),
    "rotater": (300, 60),
    "flower-a": (80, 160),
    "flower-b": (80, 160),
    "tree": (400, 520),
    "bush": (260, 150),
    "lamp": (120, 360),
    "pipe": (400, 120),
    "gear-big": (320, 320),
    "gear-small": (160, 160),
    "mushroom": (160, 180),
    "crystal": (200, 200),
    "fireflies": (240, 160),
    "pine": (260, 440),
    "flag": (160, 300),
    "rock": (220, 200),
    "tuft": (200, 70),
    # Chapter 1's control signs (tools/art/signs.py), placed by the levels.
    "sign-steer": (540, 350),
    "sign-climb": (664, 350),
    "sign-jump": (680, 350),
    "sign-wall-jump": (580, 350),
    "sign-menu": (660, 350),
}


def picture(chapter, name):
    """(path, (width, height)) of a kit picture."""
    return "%02d/kit/%s.png" % (chapter, name), SIZES[name]


# A cloud: the kit's 3.0 m by 1.0 m box.
CLOUD_OUTLINE = [(-1.5, -0.5), (1.5, -0.5), (1.5, 0.5), (-1.5, 0.5)]
# A rotater: the kit's 3.0 m by 0.6 m slab.
ROTATER_OUTLINE = [(-1.5, -0.3), (1.5, -0.3), (1.5, 0.3), (-1.5, 0.3)]
# SHADE 2 leaves the platform pictures their own colours.
PLATFORM_SHADE = 2
HAZARD_FRAMES = 8
HAZARD_FRAME = 256


def cloud(chapter):
    """(picture path, outline, scale) of the chapter's cloud."""
    return picture(chapter, "cloud")[0], CLOUD_OUTLINE, 1.0


def rotater(chapter):
    """(picture path, outline, scale) of the chapter's rotater."""
    return picture(chapter, "rotater")[0], ROTATER_OUTLINE, 1.0


def hazard(chapter):
    """(sheet path, frames, frame width, frame height, scale) of the hazard."""
    return picture(chapter, "hazard")[0], HAZARD_FRAMES, HAZARD_FRAME, HAZARD_FRAME, 1.0
