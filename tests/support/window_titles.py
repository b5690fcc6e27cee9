"""A window's title changes counted from the X server's events: one for
each frame of the demo, whose title shows each frame's time."""

import select
import time

from Xlib import X, display  # Debian's python3-xlib

# Where the display says nothing of its rate, the demo holds to this.
UNKNOWN_RATE = 60


def display_rate():
    """The fastest of the display's modes in pictures a second, or
    UNKNOWN_RATE where none says (Xvfb's modes have no clock)."""
    connection = display.Display()
    modes = connection.screen().root.xrandr_get_screen_resources().modes
    connection.close()
    rates = [mode.dot_clock / (mode.h_total * mode.v_total)
             for mode in modes if mode.dot_clock and mode.h_total and mode.v_total]
    return max(rates) if rates else UNKNOWN_RATE


class TitleCounter:
    """Counts the changes of a window's title from now until the window has gone."""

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
