"""Space pauses and resumes, a click scrubs, Esc ends: driven like a person would."""

import time
import unittest

from harness import DemoTestCase, xdotool


class ControlsTest(DemoTestCase):
    def setUp(self):
        super().setUp()
        self.demo = self.start_playing(30)

    def pause(self):
        return self.demo.pause()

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


class ClickWhileBusyTest(DemoTestCase):
    def test_a_click_seeks_where_the_button_went_down_though_the_pointer_moved_on(self):
        # At full scale a frame of the tunnel takes a good part of a second here.
        demo = self.start_playing(30, args=("--scale", "1"))
        demo.pause()
        # The first click has the next frame draw the whole picture again; the
        # second click and the move after it arrive while that frame is drawn,
        # and are handled together once it is shown.
        xdotool("mousemove", "100", "360", "click", "1", "sleep", "0.1",
                "mousemove", "448", "360", "click", "1", "mousemove", "1000", "360")
        demo.wait_for_time(lambda now: now == 10500, timeout=30)  # 448 / 1280 of 30 s
        time.sleep(2.5)
        self.assertEqual(demo.title_times(), (10500, 30000))
        demo.key("Escape")
        self.assert_ends_cleanly(demo)


if __name__ == "__main__":
    unittest.main()
