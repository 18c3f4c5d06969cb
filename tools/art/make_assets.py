"""Writes every fixed picture, sound and music track of the game, and each
chapter's picture kit, into the data folder.

    python3 make_assets.py DATA_DIR NAMES_FILE STAMP_FILE [sound|pictures|all]

"sound" makes the sounds and music, "pictures" the pictures and the chapter
kits, "all" (the default) both. Runs the jobs on two worker processes (the build machine has two cores);
the stamp file is written last, so a failed run leaves no stamp."""

import multiprocessing
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kits  # noqa: E402
import pictures  # noqa: E402
import signs  # noqa: E402
import synth  # noqa: E402


def _run(job):
    fn, args = job
    start = time.time()
    fn(*args)
    return "%s%s" % (fn.__name__, args[1:] if len(args) > 1 and isinstance(args[1], int) else ""), time.time() - start


def main(argv):
    if len(argv) not in (4, 5) or (len(argv) == 5 and argv[4] not in ("sound", "pictures", "all")):
        print(__doc__)
        return 2
    data, names_file, stamp = argv[1], argv[2], argv[3]
    group = argv[4] if len(argv) == 5 else "all"
    os.makedirs(data, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="glorble-art-")
    # The long jobs (music) first, so the two workers finish together.
    jobs = []
    if group in ("sound", "all"):
        jobs += [(synth.make_track, (data, name, tmp)) for name in synth.TRACKS]
        jobs += [(synth.make_sound, (data, name)) for name in synth.SOUNDS]
    if group in ("pictures", "all"):
        jobs += pictures.all_jobs(data, names_file)
        jobs += kits.all_jobs(data)
        jobs += signs.all_jobs(data)
    start = time.time()
    with multiprocessing.Pool(2) as pool:
        results = pool.map(_run, jobs, chunksize=1)
    os.rmdir(tmp)
    slow = sorted(results, key=lambda r: -r[1])[:3]
    print(
        "art (%s): %d jobs in %.1f s (slowest: %s)"
        % (group, len(jobs), time.time() - start, ", ".join("%s %.1f s" % r for r in slow))
    )
    with open(stamp, "w") as f:
        f.write("done\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
