"""The frame loop draws no more often than the display shows pictures, nor
than --fps asks when given: frames are counted, one title change each, in a tiny window
whose frames cost next to nothing, where a swap on Xvfb does not wait."""

import unittest

from harness import DemoTestCase
from window_titles import TitleCounter, display_rate

MUSIC_SECONDS = 4


class FrameRateTest(DemoTestCase):
    def test_frames_come_no_faster_than_the_display_or_the_asked_rate(self):
        shown = display_rate()
        for fps in (5, 30, 240, None):
            with self.subTest(fps=fps):
                asked = [] if fps is None else ["--fps", str(fps)]
                demo = self.start_playing(MUSIC_SECONDS,
                                          args=["--windowed", "--size", "64x36", *asked])
                frames, seconds = TitleCounter(demo.window).count_until_gone(demo.process, 60)
                self.assert_ends_cleanly(demo)
                # Each frame shows a later time, so each changes the title once;
                # uncapped, this window draws hundreds a second.
                self.assertGreater(frames, 0)
                self.assertLessEqual(frames, min(fps or shown, shown) * seconds + 2,
                                     f"{frames} frames in {seconds:.2f} s at --fps {fps}, "
                                     f"a display of {shown:.0f} a second")


if __name__ == "__main__":
    unittest.main()
