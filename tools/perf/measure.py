#!/usr/bin/env python3
"""Measures what the game costs the machine, against a bare SFML window.

In one run, on a private Xvfb server (or the display given), with OpenAL's
null driver and the frame probe preloaded into every program:

1. the bare window (glorble-bare-window: the game's window settings, 300
   small sprites a frame) for SECONDS, the reference every ratio is to; then
   the same with one opaque picture painting the whole window first, the
   least a scene that fills the window with pictures can cost (both run
   again at the end: the reference is the mean of the two runs, so that a
   machine that grows busier or quieter meanwhile shows in neither ratio
   alone);
2. the game itself on its title menu for SECONDS after its first frame, then
   ended with SIGTERM;
3. a play-through in glorble-replay --realtime: the title menu, then each
   level driven by its shipped replay with full drawing for SECONDS, back to
   the title menu between levels;
4. the game on its title menu again, shown for SECONDS and then hidden
   (its window unmapped, as a minimised window is) for SECONDS: its CPU time
   per second in each, read from /proc, and the frames it showed while hidden
   (none is right).

It prints a markdown table, one row per scene: frames per second (median over
1-second windows), CPU time per frame (mean, all threads), the 99th
percentile of the frame times, resident memory (median and peak), each with
its ratio to the bare window's; then the time to the first frame, and the
play-through's memory over all levels and on the title after leaving them.
The machine is shared: figures are noisy, the ratios come from one run.

    python3 tools/perf/measure.py --build build [--levels 01_01 02_03]
        [--seconds 4] [--title-seconds 3] [--one-thread] [--display :N]
"""

import argparse
import math
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
REPLAYS = ROOT / "levels" / "replays"
ALL_LEVELS = [f"0{c}_0{n}" for c in range(1, 6) for n in range(1, 6)]


# --- the runs ---------------------------------------------------------------


def free_display():
    n = 120
    while os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
        n += 1
    return f":{n}"


def start_xvfb():
    display = free_display()
    xvfb = subprocess.Popen(
        ["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = f"/tmp/.X11-unix/X{display[1:]}"
    for _ in range(100):
        if os.path.exists(socket):
            return xvfb, display
        if xvfb.poll() is not None:
            break
        time.sleep(0.1)
    xvfb.kill()
    sys.exit(f"measure: Xvfb did not start on {display}")


def read_frames(path):
    """The probe's lines: (monotonic s, process CPU s, resident KiB)."""
    frames = []
    if path.exists():
        for line in path.read_text().splitlines():
            parts = line.split()
            if len(parts) == 3:
                frames.append((float(parts[0]), float(parts[1]), int(parts[2])))
    return frames


def wait_first_frame(path, process, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end and process.poll() is None:
        if path.exists() and path.stat().st_size > 0:
            return True
        time.sleep(0.02)
    return False


def run_bare(build, env, log, seconds, picture=False):
    env = dict(env, GLORBLE_FRAME_LOG=str(log))
    launch = time.monotonic()
    command = [str(build / "tools/perf/glorble-bare-window"), str(seconds)]
    if picture:
        command.append("--picture")
    subprocess.run(command, env=env, check=True, stderr=subprocess.DEVNULL,
                   timeout=seconds + 120)
    return launch


def end_game(game):
    """Ends the game as a session's end would: SIGTERM, then a kill."""
    game.send_signal(signal.SIGTERM)
    try:
        game.wait(timeout=30)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()


def run_game_title(build, env, log, seconds):
    """The game as scripts/play.sh starts it, on its title menu."""
    env = dict(env, GLORBLE_FRAME_LOG=str(log))
    launch = time.monotonic()
    game = subprocess.Popen([str(build / "glorble")], cwd=build / "data", env=env,
                            stderr=subprocess.DEVNULL)
    try:
        if wait_first_frame(log, game, 120):
            time.sleep(seconds)
    finally:
        end_game(game)
    return launch


def process_cpu_seconds(pid):
    """CPU time of a process so far, all its threads."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rpartition(")")[2].split()
    # utime and stime are the 14th and 15th fields; the 3rd follows the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_game_hidden(build, env, log, seconds):
    """The game on its title menu, shown and then hidden: CPU seconds per
    second in each, and the frames shown while hidden."""
    env = dict(env, GLORBLE_FRAME_LOG=str(log))
    game = subprocess.Popen([str(build / "glorble")], cwd=build / "data", env=env,
                            stderr=subprocess.DEVNULL)
    try:
        if not wait_first_frame(log, game, 120):
            return None
        time.sleep(1.0)  # past the start's decoding
        start, cpu = time.monotonic(), process_cpu_seconds(game.pid)
        time.sleep(seconds)
        shown = (process_cpu_seconds(game.pid) - cpu) / (time.monotonic() - start)
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Glorble"],
                               env=env, stdout=subprocess.PIPE, text=True, timeout=30)
        for window in found.stdout.split():
            subprocess.run(["xdotool", "windowunmap", "--sync", window], env=env, timeout=30)
        time.sleep(0.5)
        frames = len(read_frames(log))
        start, cpu = time.monotonic(), process_cpu_seconds(game.pid)
        time.sleep(seconds)
        hidden = (process_cpu_seconds(game.pid) - cpu) / (time.monotonic() - start)
        return shown, hidden, len(read_frames(log)) - frames
    finally:
        end_game(game)


def first_frame_ms(log, launch):
    frames = read_frames(log)
    return (frames[0][0] - launch) * 1000.0 if frames else math.nan


def run_starts(build, env, folder, count):
    """Time to the first frame of the bare window and of the game, started in
    turn `count` times each: one start is too noisy on a shared machine."""
    bare, game = [], []
    for i in range(count):
        log = folder / f"bare-start-{i}.log"
        bare.append(first_frame_ms(log, run_bare(build, env, log, 0.1)))
        log = folder / f"game-start-{i}.log"
        game.append(first_frame_ms(log, run_game_title(build, env, log, 0.1)))
    return bare, game


def run_play_through(build, env, log, marks, levels, seconds, title_seconds):
    env = dict(env, GLORBLE_FRAME_LOG=str(log))
    command = [str(build / "tools/replay/glorble-replay"), "--realtime",
               "--data", str(build / "data"), "--title-seconds", str(title_seconds),
               "--level-seconds", str(seconds), "--marks", str(marks)]
    command += [str(REPLAYS / f"{name}.replay") for name in levels]
    budget = (len(levels) + 1) * (seconds + title_seconds + 60)
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, timeout=budget)
    # Exit code 1: a replay that ran to its end missed an expectation.
    if result.returncode not in (0, 1):
        sys.exit(f"measure: glorble-replay failed ({result.returncode}):\n{result.stderr}")
    problems = [line for line in result.stderr.splitlines()
                if line.startswith("glorble-replay:")]
    return problems


# --- the figures --------------------------------------------------------------


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return math.nan
    at = (len(ordered) - 1) * p / 100.0
    low = math.floor(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


class Scene:
    def __init__(self, name, frames, start=None, end=None, enter_ms=None):
        self.name = name
        self.frames = frames
        self.start = start if start is not None else (frames[0][0] if frames else 0.0)
        self.end = end if end is not None else (frames[-1][0] if frames else 0.0)
        self.enter_ms = enter_ms

    def usable(self):
        return len(self.frames) >= 2

    def fps(self):
        """Median of the frames shown in each whole second of the scene."""
        times = [f[0] for f in self.frames]
        windows = int(self.end - self.start)
        if windows < 1:
            return (len(times) - 1) / (times[-1] - times[0])
        counts = []
        for k in range(windows):
            low, high = self.start + k, self.start + k + 1
            counts.append(sum(1 for t in times if low <= t < high))
        return statistics.median(counts)

    def cpu_ms(self):
        return (self.frames[-1][1] - self.frames[0][1]) / (len(self.frames) - 1) * 1000.0

    def p99_ms(self):
        times = [f[0] for f in self.frames]
        return percentile([b - a for a, b in zip(times, times[1:])], 99) * 1000.0

    def rss_median(self):
        return statistics.median(f[2] for f in self.frames) / 1024.0

    def rss_peak(self):
        return max(f[2] for f in self.frames) / 1024.0


class Mean:
    """A reference scene run twice, before and after the rest: each figure is
    the mean of the two runs' figures."""

    def __init__(self, name, before, after):
        self.name = name
        self.runs = [run for run in (before, after) if run.usable()]
        self.enter_ms = None

    def usable(self):
        return bool(self.runs)

    def _mean(self, figure):
        return statistics.mean(getattr(run, figure)() for run in self.runs)

    def fps(self):
        return self._mean("fps")

    def cpu_ms(self):
        return self._mean("cpu_ms")

    def p99_ms(self):
        return self._mean("p99_ms")

    def rss_median(self):
        return self._mean("rss_median")

    def rss_peak(self):
        return self._mean("rss_peak")


def read_marks(path):
    marks = []
    if path.exists():
        for line in path.read_text().splitlines():
            seconds, _, name = line.partition(" ")
            marks.append((float(seconds), name))
    return marks


def split_play_through(frames, marks):
    """One scene per mark "title" / "level NAME", up to the next mark."""
    scenes = []
    for i, (start, name) in enumerate(marks):
        if i + 1 >= len(marks) or not (name == "title" or name.startswith("level ")):
            continue
        end = marks[i + 1][0]
        enter_ms = None
        if name.startswith("level ") and i > 0 and marks[i - 1][1].startswith("enter "):
            enter_ms = (start - marks[i - 1][0]) * 1000.0
        scenes.append(Scene(name, [f for f in frames if start <= f[0] < end], start, end,
                            enter_ms))
    return scenes


def cell(value, reference, digits=1):
    if value is None or math.isnan(value):
        return "-"
    if reference is None or not reference or math.isnan(reference):
        return f"{value:.{digits}f}"
    return f"{value:.{digits}f} ({value / reference:.2f}x)"


def table(rows, bare):
    print("| scene | fps | CPU ms/frame | p99 frame ms | RSS median MiB | RSS peak MiB "
          "| entering ms |")
    print("|---|---|---|---|---|---|---|")
    for scene in rows:
        if not scene.usable():
            print(f"| {scene.name} | no frames | | | | | |")
            continue
        enter = "-" if scene.enter_ms is None else f"{scene.enter_ms:.0f}"
        print(f"| {scene.name} | {cell(scene.fps(), bare.fps())} "
              f"| {cell(scene.cpu_ms(), bare.cpu_ms(), 2)} "
              f"| {cell(scene.p99_ms(), bare.p99_ms())} "
              f"| {cell(scene.rss_median(), bare.rss_median())} "
              f"| {cell(scene.rss_peak(), bare.rss_peak())} | {enter} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--levels", nargs="+", default=ALL_LEVELS, metavar="CC_LL",
                        help="levels of the play-through (default: all 25)")
    parser.add_argument("--seconds", type=float, default=4.0,
                        help="seconds per scene (default 4)")
    parser.add_argument("--title-seconds", type=float, default=3.0,
                        help="seconds on the title menu between levels (default 3)")
    parser.add_argument("--one-thread", action="store_true",
                        help="LP_NUM_THREADS=1: llvmpipe renders on one thread")
    parser.add_argument("--starts", type=int, default=7,
                        help="starts of each program timed to their first frame (default: 7)")
    parser.add_argument("--display",
                        help="use this X display instead of starting a private Xvfb")
    args = parser.parse_args()

    build = Path(args.build).resolve()
    for level in args.levels:
        if not (REPLAYS / f"{level}.replay").exists():
            sys.exit(f"measure: no replay for level {level} in {REPLAYS}")
    began = time.monotonic()

    xvfb = None
    display = args.display
    if display is None:
        xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null",
               LD_PRELOAD=str(build / "tools/perf/libglorble-frame-probe.so"))
    if args.one_thread:
        env["LP_NUM_THREADS"] = "1"
    else:
        env.pop("LP_NUM_THREADS", None)

    with tempfile.TemporaryDirectory(prefix="glorble-perf-") as folder:
        folder = Path(folder)
        try:
            bare_launch = run_bare(build, env, folder / "bare.log", args.seconds)
            run_bare(build, env, folder / "picture.log", args.seconds, picture=True)
            game_launch = run_game_title(build, env, folder / "game.log", args.seconds)
            starts = run_starts(build, env, folder, args.starts)
            problems = run_play_through(build, env, folder / "play.log", folder / "marks.txt",
                                        args.levels, args.seconds, args.title_seconds)
            hidden = run_game_hidden(build, env, folder / "hidden.log", args.seconds)
            run_bare(build, env, folder / "bare-after.log", args.seconds)
            run_bare(build, env, folder / "picture-after.log", args.seconds, picture=True)
        finally:
            if xvfb is not None:
                xvfb.terminate()
                xvfb.wait()
        bare_frames = read_frames(folder / "bare.log")
        picture_frames = read_frames(folder / "picture.log")
        bare_after_frames = read_frames(folder / "bare-after.log")
        picture_after_frames = read_frames(folder / "picture-after.log")
        game_frames = read_frames(folder / "game.log")
        play_frames = read_frames(folder / "play.log")
        marks = read_marks(folder / "marks.txt")

    bare_before = Scene("bare window", bare_frames)
    bare_after = Scene("bare window", bare_after_frames)
    bare = Mean("bare window", bare_before, bare_after)
    picture = Mean("bare window + full-window picture", Scene("", picture_frames),
                   Scene("", picture_after_frames))
    game = Scene("title (game)", game_frames)
    play = split_play_through(play_frames, marks)
    titles = [s for s in play if s.name == "title"]
    levels = [s for s in play if s.name != "title"]
    rows = [bare, picture, game]
    if titles:
        titles[0].name = "title (play-through, first)"
        rows.append(titles[0])
    rows += levels
    if len(titles) > 1:
        titles[-1].name = "title (after the last level)"
        rows.append(titles[-1])

    print(f"Glorble perf: {len(levels)} levels, {args.seconds:g} s per scene, "
          f"{'LP_NUM_THREADS=1' if args.one_thread else 'llvmpipe threads as is'}, "
          f"display {display}; ratios (x) to the bare window\n")
    if not bare.usable():
        sys.exit("measure: the bare window showed no frames")
    table(rows, bare)

    print()
    if bare_before.usable() and bare_after.usable():
        print(f"- bare window before and after the rest: {bare_before.cpu_ms():.2f} and "
              f"{bare_after.cpu_ms():.2f} CPU ms/frame, {bare_before.fps():.1f} and "
              f"{bare_after.fps():.1f} fps")
    if game.frames and bare_before.frames:
        bare_starts = [(bare_before.frames[0][0] - bare_launch) * 1000.0] + starts[0]
        game_starts = [(game.frames[0][0] - game_launch) * 1000.0] + starts[1]
        bare_first = statistics.median(bare_starts)
        game_first = statistics.median(game_starts)
        print(f"- first frame (median of {len(game_starts)} starts each): game title "
              f"{game_first:.0f} ms, bare window {bare_first:.0f} ms "
              f"({game_first / bare_first:.2f}x); game "
              f"{' '.join(f'{v:.0f}' for v in game_starts)}, bare "
              f"{' '.join(f'{v:.0f}' for v in bare_starts)}")
    if play_frames:
        peak = max(f[2] for f in play_frames) / 1024.0
        print(f"- play-through: peak RSS {peak:.1f} MiB over {len(levels)} levels "
              f"({peak / bare.rss_peak():.2f}x the bare window's peak)")
    between = [s for s in titles if s.usable()]
    if len(between) > 1:
        first, last = between[0].rss_median(), between[-1].rss_median()
        highest = max(s.rss_median() for s in between[1:])
        print(f"- RSS on the title: {first:.1f} MiB before any level, {last:.1f} MiB after "
              f"leaving the last, at most {highest:.1f} MiB between levels")
    if hidden is not None:
        shown_cpu, hidden_cpu, hidden_frames = hidden
        print(f"- title hidden (window unmapped): {hidden_cpu * 1000.0:.0f} CPU ms/s against "
              f"{shown_cpu * 1000.0:.0f} shown ({hidden_cpu / shown_cpu:.3f}x), "
              f"{hidden_frames} frames shown while hidden")
    print(f"- run took {time.monotonic() - began:.0f} s")
    for line in problems:
        print(f"- {line}")

    unusable = [s.name for s in rows if not s.usable()]
    if unusable:
        sys.exit(f"measure: no frames in {', '.join(unusable)}")


if __name__ == "__main__":
    main()
