"""The frame loop draws no more often than the display shows pictures, nor
than --fps asks: frames are counted, one title change each, in a tiny window
whose frames cost nothing, where a swap on Xvfb does not wait."""

import select
import time
import unittest

from Xlib import X, display

from harness import DemoTestCase

#Where the display says nothing of its rate, the loop holds to this.
UNKNOWN_RATE = 60
MUSIC_SECONDS = 4


def display_rate(connection):
    """The fastest of the display's modes in pictures a second, or None
    where none says (Xvfb's modes have no clock)."""
    root = connection.screen().root
    rates = [mode.dot_clock / (mode.h_total * mode.v_total)
             for mode in root.xrandr_get_screen_resources().modes
             if mode.dot_clock and mode.h_total and mode.v_total]
    return max(rates) if rates else None


class TitleCounter:
    """Counts the changes of a window's title until the window has gone."""

    def __init__(self, window_id):
        self.connection = display.Display()
        self.window = self.connection.create_resource_object("window", int(window_id))
        self.name = self.connection.intern_atom("_NET_WM_NAME")
        self.window.change_attributes(event_mask=X.PropertyChangeMask)
        self.connection.sync()
        self.started = time.monotonic()

    def count_until_gone(self, process, timeout):
        """The changes and the seconds they came in, once `process` has ended."""
        changes = 0
        deadline = time.monotonic() + timeout
        while process.poll() is None or self.connection.pending_events():
            if time.monotonic() > deadline:
                raise AssertionError(f"the demo still ran {timeout} s on")
            select.select([self.connection], [], [], 0.1)
            while self.connection.pending_events():
                event = self.connection.next_event()
                if event.type == X.PropertyNotify and event.atom == self.name:
                    changes += 1
        seconds = time.monotonic() - self.started
        self.connection.close()
        return changes, seconds


class FrameRateTest(DemoTestCase):
    def test_frames_come_no_faster_than_the_display_or_the_asked_rate(self):
        connection = display.Display()
        shown = display_rate(connection) or UNKNOWN_RATE
        connection.close()
        for fps in (5, 30, 240):
            with self.subTest(fps=fps):
                demo = self.start_playing(MUSIC_SECONDS,
                                          args=["--windowed", "--size", "64x36", "--fps", str(fps)])
                counter = TitleCounter(demo.window)
                frames, seconds = counter.count_until_gone(demo.process, timeout=60)
                self.assert_ends_cleanly(demo)
                cap = min(fps, shown)
#Each frame shows a later time, so each changes the title once;
#uncapped, this window draws hundreds a second.
                self.assertGreater(frames, 0)
                self.assertLessEqual(frames, cap * seconds + 2,
                                     f"{frames} frames in {seconds:.2f} s at --fps {fps}, "
                                     f"a display of {shown:.0f} a second")


if __name__ == "__main__":
    unittest.main()
