"""Frames a second and the share of a core the demo takes in a 64x36
window, at each --fps, against a baseline build side by side: runs
interleaved, medians. Run it on a display nobody else uses:

  /usr/bin/python3 bench/frame_cap_bench.py --binary build/vurntalvek \\
      --baseline OTHER/vurntalvek [--runs 3] [--seconds 6]
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
from window_titles import TitleCounter  # noqa: E402


def find_window(process, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^VurnTalvek"],
                               capture_output=True, text=True, timeout=10).stdout.split()
        if found:
            return found[0]
        if process.poll() is not None:
            raise SystemExit("the demo ended before its window showed: " + process.stderr.read())
        time.sleep(0.02)
    raise SystemExit("no window titled VurnTalvek appeared")


def cpu_seconds():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def play(binary, music, fps):
    """(frames a second, share of a core) of one run to the music's end."""
    before = cpu_seconds()
    started = time.monotonic()
    process = subprocess.Popen([binary, "--windowed", "--size", "64x36", "--fps", str(fps),
                                "--music", music], stderr=subprocess.PIPE, text=True,
                               env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    frames, seconds = TitleCounter(find_window(process)).count_until_gone(process, 600)
    process.wait()
    return frames / seconds, (cpu_seconds() - before) / (time.monotonic() - started)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=int, default=6)
    parser.add_argument("--soundtrack", default=None,
                        help="the soundtrack tool (default: beside --binary)")
    args = parser.parse_args()
    tool = args.soundtrack or os.path.join(os.path.dirname(args.binary), "vurntalvek-soundtrack")
    with tempfile.TemporaryDirectory() as folder:
        music = os.path.join(folder, "music.mp3")
        subprocess.run([tool, "--seconds", str(args.seconds), music], check=True,
                       capture_output=True, timeout=300)
        print("64x36 window, medians of", args.runs, "runs of", args.seconds, "s")
        print("--fps | build    | frames/s | core share")
        for fps in (5, 30, 240):
            results = {"this": [], "baseline": []}
            for _ in range(args.runs):
                results["this"].append(play(args.binary, music, fps))
                results["baseline"].append(play(args.baseline, music, fps))
            for name, runs in results.items():
                rate = statistics.median(r[0] for r in runs)
                share = statistics.median(r[1] for r in runs)
                print(f"{fps:5} | {name:8} | {rate:8.1f} | {share:9.1%}")


if __name__ == "__main__":
    main()
