"""SIGINT and SIGTERM stop the demo as Esc would, and it ends as killed by them."""

import signal
import subprocess
import time
import unittest

from harness import DemoTestCase


def ignore_sigint():
    signal.signal(signal.SIGINT, signal.SIG_IGN)


class SignalTest(DemoTestCase):
    def assert_killed_by(self, demo, number):
        try:
            code, stdout, stderr = demo.finish(timeout=20)
        except subprocess.TimeoutExpired:
            self.fail(f"the demo did not stop within 20 s of signal {number}")
        self.assertEqual(code, -number, stderr)
        self.assertEqual(stdout, "")
        self.assertEqual(stderr, "")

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


if __name__ == "__main__":
    unittest.main()
