#!/usr/bin/env python3
"""Takes the screenshots that the game's AppStream metadata names, from the
real game on an X server (its own Xvfb unless --display is given):

    screenshots.py --build BUILD --list packaging/screenshots.txt --out DIR

The title menu is shot from the game itself once its pictures are drawn;
each level from glorble-replay playing the level's shipped replay up to the
update the list gives. Every picture is the 960x620 window."""

import argparse
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "perf"))

from measure import start_xvfb  # noqa: E402


def read_list(path):
    """(file, level or None, update or None, caption) for each line."""
    shots = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        name, level, update, caption = line.split(None, 3)
        shots.append((name, None if level == "-" else level, None if update == "-" else int(update), caption))
    return shots


def colours(png):
    out = subprocess.run(["convert", png, "-format", "%k", "info:"], capture_output=True, text=True)
    return int(out.stdout.strip() or 0)


def shoot_title(build, env, out, patience=60.0):
    """The game on its title menu. A blank or half-drawn window has few
    colours; the title's pictures bring thousands."""
    name = "glorble-screenshot-%d" % os.getpid()
    game = subprocess.Popen([name], executable=str(build / "glorble"), cwd=build / "data", env=env,
                            stderr=subprocess.DEVNULL)
    try:
        end = time.monotonic() + patience
        window = ""
        while not window and time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--classname", "^%s$" % name],
                                   capture_output=True, text=True, env=env)
            window = found.stdout.split()[0] if found.stdout.split() else ""
            time.sleep(0.1)
        # Wholly on the screen, so that all of it can be read.
        if window:
            subprocess.run(["xdotool", "windowmove", window, "0", "0"], env=env, check=True)
        while window and time.monotonic() < end:
            subprocess.run(["import", "-silent", "-window", window, out], env=env,
                           stderr=subprocess.DEVNULL)
            if os.path.exists(out) and colours(out) > 2000:
                time.sleep(1.0)  # let the last pictures settle
                subprocess.run(["import", "-silent", "-window", window, out], env=env, check=True)
                return
            time.sleep(0.2)
        sys.exit("screenshots: the title menu never showed")
    finally:
        game.terminate()
        game.wait(timeout=30)


def shoot_level(build, env, level, update, out):
    replay = ROOT / "levels" / "replays" / ("%s.replay" % level)
    subprocess.run([str(build / "tools" / "replay" / "glorble-replay"), "--quiet", "--data",
                    str(build / "data"), "--shot", "%d:%s" % (update, out), str(replay)],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    if not os.path.exists(out):
        sys.exit("screenshots: %s ended before update %d" % (level, update))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--list", required=True)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--display")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    xvfb = None
    display = args.display
    if not display:
        xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null")
    try:
        for name, level, update, _ in read_list(args.list):
            # Written aside and moved into place: a failed shot leaves no picture.
            with tempfile.TemporaryDirectory() as tmp:
                shot = os.path.join(tmp, name)
                if level is None:
                    shoot_title(args.build.resolve(), env, shot)
                else:
                    shoot_level(args.build.resolve(), env, level, update, shot)
                os.replace(shot, args.out / name)
            print("screenshots: %s" % (args.out / name))
    finally:
        if xvfb is not None:
            xvfb.kill()
            xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
