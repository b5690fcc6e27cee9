"""How far the picture is from the music as heard, natively and in the web
page, through an audio server of the bench's own. Run through bench/sync/run,
which builds what this needs and says where it is; see sync_harness.py for
how it is measured.

First the reference: a known delay between a title and a click, which the
bench must read back within REFERENCE_TOLERANCE_MS or it stops. Then each
condition, the runs interleaved, and a markdown table of picture minus heard
(negative: the picture ahead). With --windows, the Windows build under wine
too, and what wine's WASAPI clock alone says against what is heard."""

import argparse
import contextlib
import os
import shutil
import statistics
import sys
import tempfile
import time

import sync_harness as harness
from wine_prefix import WinePrefix


def pause_resume_seek(player):
    """Space, 1.5 s paused, Space, then Right (5 s on); gives the moment
    after which the seconds are measured."""
    player.wait_for_time(3000)
    player.key("space")
    time.sleep(1.5)
    player.key("space")
    time.sleep(0.5)
    player.key("Right")
    return time.monotonic() + 0.5


def conditions(binary, music, seconds, page_url, windows=None, wine=None):
    def native(latency_ms=None, drive=None, program=binary, runner=None):
        def measure(server):
            session = harness.play_native(program, music, seconds, server, latency_ms, drive,
                                          runner)
            return session.offsets(since=session.marks)
        return measure

    def page(latency_ms=None, pause_and_seek=False):
        def measure(server):
            session = harness.play_page(page_url, seconds, server, latency_ms, pause_and_seek)
            return session.offsets(since=session.marks)
        return measure

    rows = [
        ("native, the server's default latency", native()),
        ("native, PULSE_LATENCY_MSEC=200", native(200)),
        ("native, after a pause and a seek", native(drive=pause_resume_seek)),
        ("page in chromium, the server's default latency", page()),
        ("page in chromium, PULSE_LATENCY_MSEC=200", page(200)),
        ("page in chromium, after a pause and a seek", page(pause_and_seek=True)),
    ]
    if windows is None:
        return rows

    windows = os.path.abspath(windows)
    exe = os.path.join(windows, "vurntalvek.exe")
    report = os.path.join(windows, "tests", "wasapi", "wasapi_clock_report.exe")

    def clock(latency_ms=None):
        return lambda server: harness.clock_reports(report, music, seconds, server, wine,
                                                    latency_ms)

    return rows + [
        ("exe under wine, the server's default latency", native(program=exe, runner=wine)),
        ("exe under wine, PULSE_LATENCY_MSEC=200", native(200, program=exe, runner=wine)),
        ("exe under wine, after a pause and a seek",
         native(drive=pause_resume_seek, program=exe, runner=wine)),
        ("wine's IAudioClock alone (clock minus heard), the server's default latency", clock()),
        ("wine's IAudioClock alone (clock minus heard), PULSE_LATENCY_MSEC=200", clock(200)),
    ]


def check_reference(server):
    tries = harness.prove(server)
    marks, problems = tries[-1]
    for attempt, (_, spoilt) in enumerate(tries[:-1], 1):
        print(f"sync bench: reading {attempt} of the reference was spoilt: " + "; ".join(spoilt),
              file=sys.stderr)
    print("The reference: its click heard LEAST to MOST ms after its title (negative: "
          "before), as it knows from its own clock, and the bench's reading.\n")
    print("| second | aimed at ms | least ms | most ms | read ms | read - middle ms |")
    print("|---:|---:|---:|---:|---:|---:|")
    for mark in marks:
        read = f"{mark.missing} not found" if mark.read is None else f"{mark.read:.1f}"
        off = "" if mark.read is None else f"{mark.read - (mark.least + mark.most) / 2:+.1f}"
        if not harness.known(mark):
            off = "not known to the reference"
        print(f"| {mark.second} | {mark.delay} | {mark.least:.1f} | {mark.most:.1f} | {read} "
              f"| {off} |")
    if problems:
        sys.exit(f"sync bench: the reference was not read back within "
                 f"{harness.REFERENCE_TOLERANCE_MS} ms in {len(tries)} readings, so the bench "
                 "does not measure what it claims here (a busy machine?); nothing else was "
                 "measured:\n  " + "\n  ".join(problems))
    print(f"\nEvery mark the reference knows reads back within "
          f"{harness.REFERENCE_TOLERANCE_MS} ms.\n", flush=True)


def track_length(text):
    """15 s leave room for the pause and the seek; past 40 s the pitches
    near the top of what the encoder keeps."""
    seconds = int(text)
    if not 15 <= seconds <= 40:
        raise argparse.ArgumentTypeError("wants 15 to 40 seconds")
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="runs of each condition")
    parser.add_argument("--seconds", type=track_length, default=20,
                        help="the click track's length, 15 to 40")
    parser.add_argument("--binary", required=True)
    parser.add_argument("--site", required=True, help="the built web page's folder")
    parser.add_argument("--windows", help="a Windows build with its tests (build-windows): "
                        "its exe and its WASAPI clock under wine as well")
    parser.add_argument("--only", default="", help="only the conditions whose names hold this")
    options = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="vurntalvek-sync-")
    try:
        music = harness.make_click_track(os.path.join(folder, "clicks.mp3"), options.seconds)
        with contextlib.ExitStack() as stack:
            server = stack.enter_context(harness.start_server(os.path.join(folder, "server")))
            page_url = stack.enter_context(harness.serve_page(options.site, music, folder))
            wine = None
            if options.windows:
                wine = WinePrefix(os.path.join(folder, "prefix"))
                stack.callback(wine.stop)
            check_reference(server)
            measured = [(name, measure) for name, measure in
                        conditions(options.binary, music, options.seconds, page_url,
                                   options.windows, wine) if options.only in name]
            results = {name: [] for name, _ in measured}
            for run in range(options.runs):
                for name, measure in measured:
                    values = measure(server)
                    if not values:
                        sys.exit(f"sync bench: {name}: no second both seen and heard")
                    results[name].append(values)
                    print(f"run {run + 1}, {name}: median {statistics.median(values.values()):+.0f}"
                          f" ms over {len(values)} seconds", file=sys.stderr, flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    print("Picture minus music as heard, in ms (negative: the picture ahead), over every "
          f"second of {options.runs} runs of a {options.seconds} s click track; runs: each "
          "run's median.\n")
    print("| Condition | median ms | worst ms | spread ms | runs |")
    print("|---|---:|---:|---:|---|")
    for name, runs in results.items():
        median, worst, spread = harness.summary(v for run in runs for v in run.values())
        each = ", ".join(f"{statistics.median(run.values()):+.0f}" for run in runs)
        print(f"| {name} | {median:+.0f} | {worst:+.0f} | {spread:.0f} | {each} |")


if __name__ == "__main__":
    main()
