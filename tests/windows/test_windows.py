"""The Windows zip's program under wine, on the display, as a person would
use it: unzipped, played, paused, sought, stopped, and refusing bad music in
the words and with the status of the Linux program."""

import atexit
import os
import shutil
import signal
import subprocess
import tempfile
import unittest
import zipfile

ZIP = os.environ["VURNTALVEK_WINDOWS_ZIP"]
WINE = os.environ["VURNTALVEK_WINE"]
WINESERVER = os.environ["VURNTALVEK_WINESERVER"]
CONSOLE_EVENT = os.environ["VURNTALVEK_CONSOLE_EVENT"]
LINUX_DEMO = os.environ["VURNTALVEK_LINUX_BINARY"]

if not os.path.isfile(ZIP):
    raise SystemExit(f"no {ZIP}: run scripts/windows first")
# Every test runs the program as it comes out of the zip.
UNZIPPED = tempfile.mkdtemp(prefix="vurntalvek-windows-")
atexit.register(shutil.rmtree, UNZIPPED, ignore_errors=True)
with zipfile.ZipFile(ZIP) as archive:
    archive.extractall(UNZIPPED)
os.environ["VURNTALVEK_BINARY"] = os.path.join(UNZIPPED, "vurntalvek.exe")
os.environ["VURNTALVEK_LAUNCHER"] = WINE

# pylint: disable=wrong-import-position
import test_realtime  # noqa: E402  the Linux capture's frames, read after the setup above
from harness import DemoTestCase, make_music, xdotool  # noqa: E402
from testsupport import run_program, wait_until  # noqa: E402

# A shell reports a process killed by a signal with this status; Windows has
# no signals, so the program ends with it.
STOPPED_BY_CTRL_C = 128 + signal.SIGINT


class WineTestCase(DemoTestCase):
    def setUp(self):
        super().setUp()
        # Killing wine's loader leaves the Windows process running.
        self.addCleanup(run_program, [WINESERVER, "--kill"], timeout=30)


class PlayingTest(WineTestCase):
    def test_a_short_tune_with_a_name_past_ascii_plays_to_its_end(self):
        make_music(self.directory, 4)
        name = "müzik ö.mp3"
        os.rename(os.path.join(self.directory, "mavko_boost.mp3"),
                  os.path.join(self.directory, name))
        demo = self.start(dict(os.environ, SDL_AUDIODRIVER="dummy"), args=["--music", name])
        demo.wait_for_window()
        first = demo.wait_for_time(lambda now: now > 0)
        demo.wait_for_time(lambda now: now >= first + 500)
        self.assertEqual(demo.title_times()[1], 4000)
        self.assert_ends_cleanly(demo, within=60)

    def test_space_pauses_the_arrows_seek_and_esc_ends(self):
        demo = self.start_playing(30)
        paused = demo.pause()
        for key, expected in [("Right", paused + 5000), ("Right", paused + 10000),
                              ("Left", paused + 5000)]:
            with self.subTest(key=key):
                demo.key(key)
                self.assertEqual(demo.wait_for_time(lambda now, e=expected: now == e), expected)
        demo.key("space")
        demo.wait_for_time(lambda now: now > paused + 5500)
        demo.key("Escape")
        self.assert_ends_cleanly(demo)


class PausedPictureTest(WineTestCase):
    exact_frame = test_realtime.PausedPictureTest.exact_frame
    settled_time = test_realtime.PausedPictureTest.settled_time
    assert_shows_exactly = test_realtime.PausedPictureTest.assert_shows_exactly

    def test_the_paused_full_screen_picture_is_the_linux_capture_frame(self):
        demo = self.start_playing(30)
        demo.wait_for_time(lambda now: now > 2500)
        demo.key("space")
        paused = self.settled_time(demo)
        self.assert_shows_exactly(paused)
        demo.key("Escape")
        self.assert_ends_cleanly(demo)


class FailureTest(WineTestCase):
    def test_bad_music_is_refused_as_on_linux(self):
        os.mkdir(os.path.join(self.directory, "a folder"))
        with open(os.path.join(self.directory, "broken.mp3"), "wb") as broken:
            broken.write(os.urandom(50000))
        open(os.path.join(self.directory, "empty.mp3"), "wb").close()
        # The same names on both, but for a device: Windows' null device is NUL.
        cases = [([], []), *((["--music", name], ["--music", name]) for name in
                             ("missing.mp3", "a folder", "broken.mp3", "empty.mp3")),
                 (["--music", "/dev/null"], ["--music", "NUL"])]
        for linux_args, windows_args in cases:
            with self.subTest(args=windows_args):
                linux = run_program([LINUX_DEMO, *linux_args], cwd=self.directory, timeout=60)
                windows = self.start(args=windows_args).finish(timeout=60)
                self.assertNotEqual(linux.returncode, 0)
                self.assertEqual(linux.stderr.count("\n"), 1, linux.stderr)
                expected = linux.stderr.replace("/dev/null", "NUL")
                self.assertEqual((windows[0], windows[2]), (linux.returncode, expected))


class ExplorerStartTest(WineTestCase):
    def test_started_as_explorer_does_it_shows_the_error_in_a_message_box(self):
        linux = run_program([LINUX_DEMO, "--music", "missing.mp3"], cwd=self.directory,
                            timeout=60)
        # start goes through ShellExecute, as a double click does: no console,
        # no standard handles.
        demo = self.start(args=["--music", "missing.mp3"],
                          command=[WINE, "start", "/wait", "/unix",
                                   os.environ["VURNTALVEK_BINARY"]])
        boxes = []

        def box_shows():
            # Titled with the program's name alone.
            boxes[:] = run_program(["xdotool", "search", "--name", "^vurntalvek$"],
                                   timeout=10).stdout.split()
            return bool(boxes)

        self.assertTrue(wait_until(30, box_shows, step=0.2), "no message box showed")
        xdotool("key", "--window", boxes[0], "Return")
        code, _, stderr = demo.finish(timeout=30)
        self.assertEqual((code, stderr), (linux.returncode, ""))


class ConsoleTest(WineTestCase):
    def test_ctrl_c_on_its_console_stops_it_with_the_linux_status(self):
        demo = self.start_playing(
            30, command=[WINE, CONSOLE_EVENT, os.environ["VURNTALVEK_BINARY"]],
            stdin=subprocess.PIPE)
        first = demo.title_times()[0]
        demo.wait_for_time(lambda now: now > first)
        demo.process.stdin.write("c\n")
        demo.process.stdin.close()
        code = demo.process.wait(timeout=30)
        self.assertEqual(code, STOPPED_BY_CTRL_C, demo.process.stderr.read())
        self.assertEqual(demo.process.stderr.read(), "")


if __name__ == "__main__":
    unittest.main()
