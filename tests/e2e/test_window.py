"""How the real window behaves: a close request and a held key."""

import time
import unittest

from Xlib import X, display, protocol

from harness import DemoTestCase, xdotool


def request_close(window_id):
    """Asks the window to close, as a window manager's close button does."""
    connection = display.Display()
    window = connection.create_resource_object("window", int(window_id))
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=0, propagate=False)
    connection.sync()
    connection.close()


class WindowTest(DemoTestCase):
    def setUp(self):
        super().setUp()
        self.demo = self.start_playing(30)

    def test_a_close_request_ends_the_presentation_with_status_zero(self):
        started = time.monotonic()
        request_close(self.demo.window)
        self.assert_ends_cleanly(self.demo)
        self.assertLess(time.monotonic() - started, 15)

    def test_a_held_space_bar_pauses_once(self):
        xdotool("keydown", "space")
        time.sleep(2.0)  # long enough for the key to repeat
        xdotool("keyup", "space")
        frozen = self.demo.title_times()[0]
        time.sleep(3.0)
        self.assertEqual(self.demo.title_times()[0], frozen)
        self.demo.key("Escape")
        self.assert_ends_cleanly(self.demo)


if __name__ == "__main__":
    unittest.main()
