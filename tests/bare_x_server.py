#!/usr/bin/env python3
"""The game and its tools on an X server of their own, as in a kiosk or an
xinit session: a server that resets whenever its last client leaves, with
nobody else connected.

  bare_x_server.py starts --game G --edit E --replay R --data D --source S
                          [--windowed N] [--fullscreen N] [--tools N]
      Starts each program again and again. Every start must reach its first
      frame (or end with its one-line message about the display) and none may
      abort. Whether a frame was drawn is read from the server's framebuffer
      file, not through another client, which would keep the server from
      resetting.
  bare_x_server.py placement --game G --data D
      The game's window on 1024x768, 1280x800 and 1920x1080 screens: wholly on
      the screen and centred within a pixel.
"""
import argparse
import array
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

FIRST_FRAME_SECONDS = 60.0
DISPLAY_MESSAGE = "cannot open the display"
ABORT_MESSAGE = "Failed to open X11 display"


def free_display():
    n = 150
    while os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
        n += 1
    return f":{n}"


class Server:
    """An Xvfb of our own; it resets when its last client leaves (-reset)."""

    def __init__(self, size, fbdir, keep_alive=False):
        self.display = free_display()
        width, height = size
        args = ["Xvfb", self.display, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
                "-br", "-nocursor", "-fbdir", fbdir]
        args.append("-noreset" if keep_alive else "-reset")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.framebuffer = os.path.join(fbdir, "Xvfb_screen0")
        socket = f"/tmp/.X11-unix/X{self.display[1:]}"
        deadline = time.monotonic() + 10
        while not (os.path.exists(socket) and os.path.exists(self.framebuffer)):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise SystemExit(f"Xvfb {self.display} did not start")
            time.sleep(0.05)

    def lit_more_than(self, count):
        """Whether more than `count` pixels of the screen are not black."""
        with open(self.framebuffer, "rb") as f:
            data = f.read()
        header_size = struct.unpack(">I", data[0:4])[0]
        colours = struct.unpack(">I", data[76:80])[0]
        start = header_size + colours * 12
        # 32 bits a pixel; the padding byte stays zero, so a lit pixel has one
        # to three bytes that are not. No more such bytes than `count` means no
        # more lit pixels: told at once for a black screen, which is what the
        # polls mostly see, without counting pixels one by one.
        if len(data) - start - data.count(0, start) <= count:
            return False
        pixels = array.array("I")
        pixels.frombytes(memoryview(data)[start:])
        return len(pixels) - pixels.count(0) > count

    def stop(self):
        self.process.terminate()
        self.process.wait()


def environment(display):
    env = dict(os.environ)
    env["DISPLAY"] = display
    env["ALSOFT_DRIVERS"] = "null"
    return env


def start_until_drawn(server, command, cwd):
    """Starts a program, waits until its window has drawn, then ends it.
    Returns (outcome, stderr): outcome is "drawn", "message" or what went wrong."""
    err = tempfile.TemporaryFile()
    process = subprocess.Popen(command, cwd=cwd, env=environment(server.display),
                               stdout=subprocess.DEVNULL, stderr=err)
    deadline = time.monotonic() + FIRST_FRAME_SECONDS
    outcome = "no frame in time"
    while time.monotonic() < deadline:
        if process.poll() is not None:
            break
        if server.lit_more_than(10000):
            outcome = "drawn"
            break
        time.sleep(0.05)
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    err.seek(0)
    text = err.read().decode(errors="replace")
    code = process.returncode
    if outcome != "drawn":
        if code == 1 and DISPLAY_MESSAGE in text and len(text.strip().splitlines()) == 1:
            outcome = "message"
        elif code is not None and code < 0:
            outcome = f"killed by {signal.Signals(-code).name}"
        else:
            outcome = f"ended with status {code}"
    if ABORT_MESSAGE in text:
        outcome = "SFML could not connect: " + outcome
    # Wait for the screen to go black again (the server resets or the window
    # closes) so that the next start is judged on its own frame.
    deadline = time.monotonic() + 10
    while server.lit_more_than(10000) and time.monotonic() < deadline:
        time.sleep(0.05)
    return outcome, text


def run_starts(name, count, server, command, cwd, check=None):
    tally = {}
    failures = 0
    for i in range(count):
        if check is not None:
            outcome, text = check(i)
        else:
            outcome, text = start_until_drawn(server, command, cwd)
        tally[outcome] = tally.get(outcome, 0) + 1
        if outcome not in ("drawn", "message"):
            failures += 1
            print(f"FAILED: {name} start {i + 1}: {outcome}\n{text.strip()}")
    summary = ", ".join(f"{n} {what}" for what, n in sorted(tally.items()))
    print(f"{name}: {count} starts: {summary}")
    return failures


def starts(args):
    for name in ("game", "edit", "replay", "data", "source"):
        setattr(args, name, os.path.realpath(getattr(args, name)))
    work = tempfile.mkdtemp(prefix="glorble-bare-x-")
    try:
        fbdir = os.path.join(work, "fb")
        os.mkdir(fbdir)
        server = Server((1280, 800), fbdir)
        failures = 0
        try:
            data = args.data
            failures += run_starts("glorble", args.windowed, server,
                                   [args.game, "--data", data], work)
            failures += run_starts("glorble --fullscreen", args.fullscreen, server,
                                   [args.game, "--fullscreen", "--data", data], work)
            source = os.path.join(work, "01_01.txt")
            shutil.copy(os.path.join(args.source, "levels", "src", "01_01.txt"), source)
            failures += run_starts("glorble-edit", args.tools, server,
                                   [args.edit, "--data", data, "--scratch",
                                    os.path.join(work, "edit"), source], work)
            replay = os.path.join(args.source, "levels", "replays", "01_01.replay")

            def shot(i):
                picture = os.path.join(work, f"shot-{i}.png")
                done = subprocess.run(
                    [args.replay, "--quiet", "--data", data, "--shot", f"1:{picture}", replay],
                    cwd=work, env=environment(server.display), stdout=subprocess.DEVNULL,
                    stderr=subprocess.PIPE, timeout=120)
                text = done.stderr.decode(errors="replace")
                if done.returncode == 0 and os.path.exists(picture):
                    outcome = "drawn"
                elif done.returncode < 0:
                    outcome = f"killed by {signal.Signals(-done.returncode).name}"
                else:
                    outcome = f"ended with status {done.returncode}"
                if ABORT_MESSAGE in text:
                    outcome = "SFML could not connect: " + outcome
                return outcome, text

            failures += run_starts("glorble-replay --shot", args.tools, server, None, work, shot)
        finally:
            server.stop()
        return failures
    finally:
        shutil.rmtree(work, ignore_errors=True)


def window_geometry(display, title):
    """(x, y, width, height) of the top-level window with this title, or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", display],
                          capture_output=True, text=True).stdout
    for line in tree.splitlines():
        if f'"{title}"' in line:
            geometry = line.split()[-2]  # WxH+X+Y, relative to the parent
            size, x, y = geometry.replace("-", "+-").split("+")[:3]
            width, height = size.split("x")
            window_id = line.split()[0]
            info = subprocess.run(["xwininfo", "-id", window_id, "-display", display],
                                  capture_output=True, text=True).stdout
            fields = dict(l.strip().split(":", 1) for l in info.splitlines() if ":" in l)
            return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                    int(width), int(height))
    return None


def placement(args):
    failures = 0
    for size in [(1024, 768), (1280, 800), (1920, 1080)]:
        work = tempfile.mkdtemp(prefix="glorble-placement-")
        server = Server(size, work, keep_alive=True)
        game = subprocess.Popen([os.path.realpath(args.game), "--data",
                                 os.path.realpath(args.data)], cwd=work,
                                env=environment(server.display), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + FIRST_FRAME_SECONDS
            while not server.lit_more_than(10000) and time.monotonic() < deadline:
                time.sleep(0.05)
            geometry = window_geometry(server.display, "Glorble v1.0")
            if geometry is None:
                print(f"FAILED: {size[0]}x{size[1]}: no game window")
                failures += 1
                continue
            x, y, width, height = geometry
            on_screen = x >= 0 and y >= 0 and x + width <= size[0] and y + height <= size[1]
            centred = (abs(x - (size[0] - width) / 2) <= 1 and
                       abs(y - (size[1] - height) / 2) <= 1)
            verdict = "ok" if on_screen and centred else "FAILED"
            print(f"{verdict}: {size[0]}x{size[1]} screen: window {width}x{height}+{x}+{y}")
            if verdict != "ok":
                failures += 1
        finally:
            game.terminate()
            game.wait()
            server.stop()
            shutil.rmtree(work, ignore_errors=True)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["starts", "placement"])
    parser.add_argument("--game", required=True)
    parser.add_argument("--edit")
    parser.add_argument("--replay")
    parser.add_argument("--data", required=True)
    parser.add_argument("--source")
    parser.add_argument("--windowed", type=int, default=20)
    parser.add_argument("--fullscreen", type=int, default=20)
    parser.add_argument("--tools", type=int, default=10)
    args = parser.parse_args()
    failures = starts(args) if args.mode == "starts" else placement(args)
    print("all passed" if failures == 0 else f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
