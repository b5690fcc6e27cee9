"""Space pauses and resumes, a click scrubs, Esc ends: driven like a person would."""

import time
import unittest

from harness import DemoTestCase


class ControlsTest(DemoTestCase):
    def setUp(self):
        super().setUp()
        self.demo = self.start_playing(30)

    def pause(self, timeout=30):
        """Presses space and waits until the frozen time holds over a few frames."""
        self.demo.key("space")
        deadline = time.monotonic() + timeout
        previous = None
        while time.monotonic() < deadline:
            time.sleep(2.5)
            times = self.demo.title_times()
            self.assertIsNotNone(times, "the window lost its time title while pausing")
            if times[0] == previous:
                return times[0]
            previous = times[0]
        self.fail(f"the time still moved {timeout} s after space; last: {self.demo.title()}")

    def end_with_esc(self):
        self.demo.key("Escape")
        self.assert_ends_cleanly(self.demo)

    def test_space_freezes_the_time_and_space_again_resumes_it(self):
        frozen = self.pause()
        time.sleep(2.5)
        self.assertEqual(self.demo.title_times()[0], frozen)
        self.demo.key("space")
        self.demo.wait_for_time(lambda now: now > frozen, timeout=30)
        self.end_with_esc()

    def test_click_in_the_middle_while_paused_shows_half_the_length(self):
        self.pause()
        self.demo.click(640, 360)
        self.demo.wait_for_time(lambda now: now == 15000, timeout=30)
        time.sleep(2.5)
        self.assertEqual(self.demo.title_times(), (15000, 30000))
        self.end_with_esc()

    def test_esc_ends_promptly_with_status_zero(self):
        started = time.monotonic()
        self.end_with_esc()
        self.assertLess(time.monotonic() - started, 15)


if __name__ == "__main__":
    unittest.main()
