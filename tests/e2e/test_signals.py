"""SIGINT and SIGTERM stop the demo as Esc would, and it ends as killed by them."""

import signal
import subprocess
import time
import unittest

from harness import DemoTestCase


def ignore_sigint():
    signal.signal(signal.SIGINT, signal.SIG_IGN)


class SignalTestCase(DemoTestCase):
    def assert_killed_by(self, demo, number):
        try:
            code, stdout, stderr = demo.finish(timeout=20)
        except subprocess.TimeoutExpired:
            self.fail(f"the demo did not stop within 20 s of signal {number}")
        self.assertEqual(code, -number, stderr)
        self.assertEqual(stdout, "")
        self.assertEqual(stderr, "")


class SignalTest(SignalTestCase):
    def test_a_stop_signal_ends_playback_as_killed_by_it(self):
        for number in (signal.SIGINT, signal.SIGTERM):
            for paused in (False, True):
                with self.subTest(signal=number.name, paused=paused):
                    demo = self.start_playing(30)
                    if paused:
                        demo.key("space")
                    demo.process.send_signal(number)
                    self.assert_killed_by(demo, number)

    def test_sigint_ignored_at_start_stays_ignored(self):
        # As under nohup or in a background job of a shell without job control.
        demo = self.start_playing(30, preexec_fn=ignore_sigint)
        demo.process.send_signal(signal.SIGINT)
        before = demo.wait_for_time(lambda now: now > 0)
        demo.wait_for_time(lambda now: now > before + 500, timeout=30)
        self.assertIsNone(demo.process.poll())
        demo.process.send_signal(signal.SIGTERM)
        self.assert_killed_by(demo, signal.SIGTERM)



class HugeWindowTest(SignalTestCase):
    """The largest window the options take, 16384 pixels a side: software
    drawing takes seconds a frame there, and still the music is looked at
    before the window opens, the first picture comes soon, and a stop signal
    is answered at once."""

    SIZE = ["--windowed", "--size", "16384x16384"]

    def test_music_that_cannot_play_is_said_before_the_window_opens(self):
        started = time.monotonic()
        code, stdout, stderr = self.start(args=[*self.SIZE, "--music", "missing.mp3"]).finish()
        self.assertLess(time.monotonic() - started, 3, "a window was opened first")
        self.assertEqual((code, stdout), (1, ""))
        self.assert_one_error_line(stderr, '"missing.mp3"', "no such file")

    def test_the_first_picture_comes_soon_and_a_stop_signal_ends_it_within_two_seconds(self):
        for number in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=number.name):
                started = time.monotonic()
                demo = self.start_playing(60, args=self.SIZE)
                self.assertLess(time.monotonic() - started, 30, "no picture within 30 s")
                demo.process.send_signal(number)
                stopped = time.monotonic()
                self.assert_killed_by(demo, number)
                self.assertLess(time.monotonic() - stopped, 2)


if __name__ == "__main__":
    unittest.main()
