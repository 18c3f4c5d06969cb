#!/usr/bin/env python3
"""Measures the real time per update at each game speed:

    speed.py --build BUILD [--speeds 100 70 50] [--seconds S] [--rounds N]
             [--replay FILE]

plays a level drawn in real time (glorble-replay --realtime: the game's
window, frame limit and main loop) at each speed on its own Xvfb, S seconds a
speed (default 6), the speeds taken in turn N times (default 3) so that a
changing load on a shared machine falls on all of them alike. It prints the
milliseconds per update and their ratio to full speed. At 50 % an update
should take twice as long as at 100 %: the speed only spaces the updates out.

By default the level is the play fixtures' bare level with nothing held,
cheap to draw, so that the frame limit and not the drawing sets the pace even
on a software renderer; --replay plays a shipped level instead (with the data
folder). Not asserted by any test."""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from measure import start_xvfb  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
LINE = re.compile(r"speed (\d+) %: (\d+) updates in ([0-9.]+) s, ([0-9.]+) ms per update")


def measure(build, replay, data, speed, seconds, env):
    out = subprocess.run(
        [str(build / "tools" / "replay" / "glorble-replay"), "--realtime", "--quiet", "--timing",
         "--speed", str(speed), "--level-seconds", str(seconds), "--data", str(data), str(replay)],
        capture_output=True, text=True, env=env)
    found = LINE.search(out.stdout)
    if not found:
        sys.exit(f"speed: no timing from glorble-replay at {speed} %:\n{out.stdout}{out.stderr}")
    return int(found.group(2)), float(found.group(3)), float(found.group(4))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--speeds", type=int, nargs="+", default=[100, 70, 50])
    parser.add_argument("--seconds", type=float, default=6.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--replay", type=Path, help="a shipped level's replay (default: the bare fixture)")
    args = parser.parse_args()
    build = args.build.resolve()

    with tempfile.TemporaryDirectory() as scratch:
        if args.replay:
            replay, data = args.replay.resolve(), build / "data"
        else:
            replay, data = Path(scratch) / "bare.replay", build / "play-data"
            replay.write_text("level bare.lvl\nwait 1000000\nexpect deaths 0\n")
        xvfb, display = start_xvfb()
        env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null")
        totals = {speed: [0, 0.0] for speed in args.speeds}
        try:
            for _ in range(args.rounds):
                for speed in args.speeds:
                    updates, seconds, _ = measure(build, replay, data, speed, args.seconds, env)
                    totals[speed][0] += updates
                    totals[speed][1] += seconds
        finally:
            xvfb.terminate()
            xvfb.wait()
    ms = {speed: 1000.0 * seconds / max(updates, 1) for speed, (updates, seconds) in totals.items()}
    full = ms.get(100)
    print("| speed | updates | seconds | ms per update | x full speed | expected |")
    print("|---|---|---|---|---|---|")
    for speed in args.speeds:
        updates, seconds = totals[speed]
        ratio = f"{ms[speed] / full:.3f}" if full else "-"
        print(f"| {speed} % | {updates} | {seconds:.2f} | {ms[speed]:.3f} | {ratio} | {100 / speed:.3f} |")


if __name__ == "__main__":
    main()
