"""The desktop's icons of the game, in the freedesktop icon theme layout:

    python3 icons.py OUT_DIR

writes OUT_DIR/hicolor/NxN/apps/glorble.png for each size the desktop asks
for most and OUT_DIR/hicolor/scalable/apps/glorble.svg, all drawn from the
creature like the window's own icon."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pictures  # noqa: E402
import svg  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    theme = os.path.join(argv[1], "hicolor")
    for size in SIZES:
        svg.render(pictures.icon_svg(size), os.path.join(theme, "%dx%d" % (size, size), "apps", "glorble.png"))
    scalable = os.path.join(theme, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, "glorble.svg"), "w", encoding="utf-8") as f:
        f.write(pictures.icon_svg(256))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
