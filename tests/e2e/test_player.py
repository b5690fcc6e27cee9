"""The controls people know from video players, on the real program in a real window."""

import subprocess
import time
import unittest

from harness import DEMO, DemoTestCase, X_TOOL_TIMEOUT, xdotool

# The rows the time bar covers at the bottom of the window.
BAR_ROWS = 36


def window_state(window):
    """(width, height, full screen) of the window. Without a window manager, as
    on Xvfb, a full-screen window is one that bypasses it (override-redirect)."""
    info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                          text=True, timeout=X_TOOL_TIMEOUT).stdout
    fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return (int(fields["Width"]), int(fields["Height"]),
            fields["Override Redirect State"] == "yes")


def wait_for_window_state(window, expected, timeout=20):
    deadline = time.monotonic() + timeout
    state = None
    while time.monotonic() < deadline:
        state = window_state(window)
        if state == expected:
            return
        time.sleep(0.1)
    raise AssertionError(f"the window stayed {state}, not {expected}")


def screenshot():
    """The screen's rows of RGB bytes, top row first."""
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                          capture_output=True, timeout=30).stdout
    # "P6 <width> <height> <maxval>" and one blank, then the pixels.
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[len(data) - width * height * 3:]
    return [pixels[row * width * 3:(row + 1) * width * 3] for row in range(height)]


def steady_screenshot(timeout=30):
    """A screenshot that the next one, a second later, equals."""
    deadline = time.monotonic() + timeout
    previous = screenshot()
    while time.monotonic() < deadline:
        time.sleep(1.0)
        current = screenshot()
        if current == previous:
            return current
        previous = current
    raise AssertionError("the screen kept changing")


class OptionsTest(unittest.TestCase):
    def run_demo(self, *args):
        return subprocess.run([DEMO, *args], capture_output=True, text=True, timeout=30)

    def test_bad_values_are_said_in_one_line_with_status_2(self):
        for args, message in [
            (("--size", "0x5"), 'vurntalvek: --size wants WIDTHxHEIGHT in pixels, each from 1 '
                                'to 16384, not "0x5"; see vurntalvek --help.'),
            (("--size", "big"), 'vurntalvek: --size wants WIDTHxHEIGHT in pixels, each from 1 '
                                'to 16384, not "big"; see vurntalvek --help.'),
            (("--windowed=yes",), "vurntalvek: --windowed takes no value; "
                                  "see vurntalvek --help."),
            (("--loop", "--fps", "0"), "vurntalvek: --fps wants a whole number of frames per "
                                       'second from 1 to 240, not "0"; see vurntalvek --help.'),
        ]:
            with self.subTest(args=args):
                result = self.run_demo(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr, message + "\n")

    def test_help_lists_every_option_on_stdout(self):
        result = self.run_demo("--help")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, "")
        for option in ("--windowed", "--size WxH", "--music FILE", "--loop", "--scale auto|F",
                       "--fps N", "--help", "--version"):
            self.assertIn(option, result.stdout)


class KeysTest(DemoTestCase):
    def test_right_left_and_home_seek_while_paused(self):
        demo = self.start_playing(30)
        paused = demo.pause()
        for key, expected in [("Right", paused + 5000), ("Right", paused + 10000),
                              ("Left", paused + 5000), ("Home", 0), ("Right", 5000),
                              ("Left", 0)]:
            demo.key(key)
            demo.wait_for_time(lambda now, expected=expected: now == expected, timeout=30)
        # Left at the start stays there.
        demo.key("Left")
        time.sleep(2.0)
        self.assertEqual(demo.title_times(), (0, 30000))
        demo.key("Escape")
        self.assert_ends_cleanly(demo)


class WindowSizeTest(DemoTestCase):
    def test_no_arguments_play_full_screen_at_1280x720(self):
        demo = self.start_playing(30)
        self.assertEqual(window_state(demo.window), (1280, 720, True))
        demo.key("Escape")
        self.assert_ends_cleanly(demo)

    def test_a_window_of_the_size_asked_and_f_switches_to_full_screen_and_back(self):
        demo = self.start_playing(30, args=("--windowed", "--size", "800x600"))
        self.assertEqual(window_state(demo.window), (800, 600, False))
        # Keys go to the window under the pointer when there is no window manager.
        xdotool("mousemove", "400", "300")
        demo.key("f")
        wait_for_window_state(demo.window, (1280, 720, True))
        demo.key("f")
        wait_for_window_state(demo.window, (800, 600, False))
        demo.key("Escape")
        self.assert_ends_cleanly(demo)


class LoopTest(DemoTestCase):
    def test_loop_starts_again_at_the_end_until_esc(self):
        demo = self.start_playing(3, args=("--loop",))
        demo.wait_for_time(lambda now: now >= 2000, timeout=30)
        demo.wait_for_time(lambda now: now < 1000, timeout=30)
        self.assertIsNone(demo.process.poll(), "the demo ended at the end of the music")
        self.assertEqual(demo.title_times()[1], 3000)
        # And it plays on into the second pass.
        demo.wait_for_time(lambda now: 1000 <= now < 3000, timeout=30)
        demo.key("Escape")
        self.assert_ends_cleanly(demo)


class TimeBarTest(DemoTestCase):
    def test_a_pointer_move_shows_the_bar_which_goes_two_seconds_later(self):
        demo = self.start_playing(30)
        demo.pause()
        before = steady_screenshot()
        height = len(before)

        # Moved on and on until the bar shows.
        deadline = time.monotonic() + 30
        x = 600
        while True:
            x = 601 if x == 600 else 600
            xdotool("mousemove", str(x), "300")
            last_move = time.monotonic()
            shown = screenshot()
            if shown != before:
                break
            self.assertLess(time.monotonic(), deadline, "no time bar appeared")
        self.assertEqual(shown[:height - BAR_ROWS], before[:height - BAR_ROWS],
                         "the bar changed more than the bottom rows")
        self.assertNotEqual(shown[height - BAR_ROWS:], before[height - BAR_ROWS:])

        deadline = time.monotonic() + 30
        while screenshot() != before:
            self.assertLess(time.monotonic(), deadline, "the time bar did not go")
            time.sleep(0.1)
        self.assertGreaterEqual(time.monotonic() - last_move, 2.0)
        self.assertEqual(steady_screenshot(), before)
        demo.key("Escape")
        self.assert_ends_cleanly(demo)


if __name__ == "__main__":
    unittest.main()
