"""Drawn at a reduced scale while playing, exact once paused: the paused
picture on the screen becomes the very frame the capture program draws for
that time, whatever scale the demo played at."""

import os
import tempfile
import time
import unittest

from harness import DemoTestCase, X_TOOL_TIMEOUT
from testsupport import run_program, wait_until

CAPTURE = os.environ["VURNTALVEK_CAPTURE"]


def screenshot(path):
    run_program(["import", "-window", "root", path], timeout=X_TOOL_TIMEOUT, check=True)


def differing_pixels(a, b):
    """How many pixels of two pictures differ, as ImageMagick counts them."""
    result = run_program(["compare", "-metric", "AE", a, b, "null:"], timeout=60)
    return int(float(result.stderr.split()[0]))


class PausedPictureTest(DemoTestCase):
    def exact_frame(self, ms, path):
        """The capture program's 1280x720 frame of demo time `ms`."""
        out = tempfile.mkdtemp(dir=self.directory)
        seconds = f"{ms // 1000}.{ms % 1000:03d}"
        run_program([CAPTURE, "--fps", "1000", "--from", seconds, "--to",
                     f"{(ms + 1) // 1000}.{(ms + 1) % 1000:03d}", out],
                    cwd=self.directory, check=True, timeout=120)
        os.rename(os.path.join(out, "frame-000000.png"), path)

    def settled_time(self, demo):
        """The title's time once it holds for a second: the frame in progress
        when the key went down may take a while at full scale."""
        deadline = time.monotonic() + 30
        previous = demo.title_times()[0]
        while time.monotonic() < deadline:
            time.sleep(1.0)
            now = demo.title_times()[0]
            if now == previous:
                return now
            previous = now
        self.fail("the time never held still after the pause")

    def test_the_paused_picture_becomes_the_exact_frame(self):
        for args in ([], ["--scale", "0.25"], ["--scale", "1"]):
            with self.subTest(args=args):
                demo = self.start_playing(30, args=args)
                # Past the fade-in, so the tunnel shows.
                demo.wait_for_time(lambda now: now > 2500)
                demo.key("space")
                paused = self.settled_time(demo)
                self.assert_shows_exactly(paused)
                self.assertEqual(demo.title_times()[0], paused, "still paused")
                demo.key("Escape")
                self.assert_ends_cleanly(demo)

    def assert_shows_exactly(self, ms):
        """Waits for the screen to show the capture's frame of `ms`, pixel for pixel."""
        expected = os.path.join(self.directory, "expected.png")
        self.exact_frame(ms, expected)
        shown = os.path.join(self.directory, "shown.png")

        def exact_on_screen():
            screenshot(shown)
            return differing_pixels(shown, expected) == 0

        self.assertTrue(wait_until(30, exact_on_screen, step=0.2),
                        f"paused at {ms} ms, the screen still differs from the frame")

    def test_home_starts_the_show_over_so_the_lattice_plays_its_first_visit_again(self):
        demo = self.start_playing(60, args=["--scale", "0.25"])
        # Clicks at 640 and 1152 of 1280 jump to 30 s and 54 s of 60: the
        # lattice's first visit, then its second, which runs 4 s ahead.
        demo.click(640, 360)
        demo.wait_for_time(lambda now: 30000 <= now < 50000)
        demo.click(1152, 360)
        demo.wait_for_time(lambda now: now >= 54000)
        demo.key("Home")
        demo.wait_for_time(lambda now: now < 20000)
        demo.pause()
        # Entered afresh, the lattice draws its first visit, as a capture from the start does.
        demo.click(640, 360)
        demo.wait_for_time(lambda now: now == 30000)
        self.assert_shows_exactly(30000)
        demo.key("Escape")
        self.assert_ends_cleanly(demo)

    def test_bad_scale_and_rate_are_refused_in_one_line(self):
        cases = [(["--scale", "0"], "--scale wants auto or a number from 0.1 to 1"),
                 (["--scale", "fast"], "--scale wants auto or a number from 0.1 to 1"),
                 (["--fps", "0"], "--fps wants a whole number"),
                 (["--fps", "500"], "--fps wants a whole number")]
        for args, message in cases:
            with self.subTest(args=args):
                code, stdout, stderr = self.start(args=args).finish(timeout=30)
                self.assertEqual((code, stdout), (2, ""))
                self.assert_one_error_line(stderr, message, "--help")


if __name__ == "__main__":
    unittest.main()
