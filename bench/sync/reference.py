"""The sync bench's reference: a window whose title reaches a whole second
and a burst of that second's pitch played through the audio server a known
delay apart, for the bench to read back.

It plays a mono stream whose server-side buffer is held to a couple of
milliseconds and writes it in pieces of one millisecond; a write blocks
until the server has room. So a burst whose first piece is written at
moment w reaches the sink,
and its monitor, no earlier than w (it does not exist before) and no later
than w plus what stands before it to be played: the stream's latency as the
server reports it at that moment, a few milliseconds. The title changes
between the moment its request is sent and the moment the X server answers
a round trip after it. In the same thread as the writes, it knows from its
own clock when the click is heard after the title, to within a few
milliseconds, without anything of the player or of the bench.

Usage: reference.py --delays 0,100,-100 --repeats N
It prints "window ID", waits for a line on stdin (the bench follows the
title by then), plays, and prints one line per mark: the second, the delay
it aimed at, the least and the most time in ms from the title's change to
the click's being heard (negative: the click first), the stream's latency
in ms when the click was written (0: the stream had run dry)."""

import argparse
import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sync_harness import RATE, click_samples, realtime  # noqa: E402

from Xlib import X, display  # noqa: E402

PIECE = RATE // 1000
BUFFER_FRAMES = 2 * PIECE
LEAD_MS = 300
TAIL_MS = 400
END_MS = 999000


class SampleSpec(ctypes.Structure):
    _fields_ = [("format", ctypes.c_int), ("rate", ctypes.c_uint32),
                ("channels", ctypes.c_uint8)]


class BufferAttr(ctypes.Structure):
    _fields_ = [(name, ctypes.c_uint32)
                for name in ("maxlength", "tlength", "prebuf", "minreq", "fragsize")]


class Playback:
    """libpulse-simple's blocking playback stream, mono s16 at RATE."""

    S16LE = 3
    PLAYBACK = 1
    DEFAULT = 0xFFFFFFFF

    def __init__(self):
        lib = ctypes.CDLL("libpulse-simple.so.0")
        lib.pa_simple_new.restype = ctypes.c_void_p
        lib.pa_simple_new.argtypes = [
            ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p,
            ctypes.POINTER(SampleSpec), ctypes.c_void_p, ctypes.POINTER(BufferAttr),
            ctypes.POINTER(ctypes.c_int)]
        lib.pa_simple_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                        ctypes.POINTER(ctypes.c_int)]
        lib.pa_simple_get_latency.restype = ctypes.c_uint64
        lib.pa_simple_get_latency.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
        lib.pa_simple_drain.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
        lib.pa_simple_free.argtypes = [ctypes.c_void_p]
        self._lib = lib
        self._error = ctypes.c_int()
        attr = BufferAttr(self.DEFAULT, BUFFER_FRAMES * 2, self.DEFAULT, PIECE * 2, self.DEFAULT)
        self._stream = lib.pa_simple_new(None, b"sync reference", self.PLAYBACK, None,
                                         b"reference", SampleSpec(self.S16LE, RATE, 1), None,
                                         attr, self._error)
        if not self._stream:
            raise SystemExit(f"reference: no playback stream (error {self._error.value})")

    def write(self, samples):
        if self._lib.pa_simple_write(self._stream, samples, len(samples), self._error) < 0:
            raise SystemExit(f"reference: write failed (error {self._error.value})")

    def latency_ms(self):
        return self._lib.pa_simple_get_latency(self._stream, self._error) / 1000

    def close(self):
        self._lib.pa_simple_drain(self._stream, self._error)
        self._lib.pa_simple_free(self._stream)


class TitledWindow:
    def __init__(self):
        self._display = display.Display()
        screen = self._display.screen()
        self._window = screen.root.create_window(0, 0, 16, 16, 0, screen.root_depth,
                                                 X.InputOutput, X.CopyFromParent)
        self._net_name = self._display.intern_atom("_NET_WM_NAME")
        self._utf8 = self._display.intern_atom("UTF8_STRING")
        self.set(0)

    @property
    def id(self):
        return self._window.id

    def set(self, ms):
        """Sets the title; gives the moments before the request went and
        after the server had done it."""
        sent = time.monotonic()
        # Both names, as toolkits set them.
        text = f"VurnTalvek - {ms} / {END_MS}"
        self._window.set_wm_name(text)
        self._window.change_property(self._net_name, self._utf8, 8, text.encode())
        self._display.sync()
        return sent, time.monotonic()

    def close(self):
        self._window.destroy()
        self._display.close()


class Player:
    """Keeps the stream fed in 1 ms pieces: what is queued, else silence;
    `until` plays on to a moment."""

    def __init__(self, playback):
        self.playback = playback
        self._queued = b""
        self._silence = bytes(PIECE * 2)

    def until(self, moment):
        while time.monotonic() < moment:
            piece, self._queued = self._queued[:PIECE * 2], self._queued[PIECE * 2:]
            self.playback.write(piece + self._silence[len(piece):])

    def burst(self, second):
        """Writes the first piece of the burst of `second`, and queues the
        rest; gives the moment of the write and the stream's latency then."""
        burst = click_samples(second).tobytes()
        latency = self.playback.latency_ms()
        written = time.monotonic()
        self.playback.write(burst[:PIECE * 2])
        self._queued = burst[PIECE * 2:]
        return written, latency


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--delays", required=True)
    parser.add_argument("--repeats", type=int, default=3)
    options = parser.parse_args()
    delays = [int(d) for d in options.delays.split(",")]
    marks = [(1 + i, delays[i % len(delays)]) for i in range(len(delays) * options.repeats)]

    # Its stream is fed in time even on a busy machine: libpulse's thread,
    # started with the stream, is real-time too.
    realtime()
    window = TitledWindow()
    playback = Playback()
    print("window", window.id, flush=True)
    sys.stdin.readline()
    print("ready", flush=True)
    player = Player(playback)
    player.until(time.monotonic() + 0.5)
    results = []
    for second, delay in marks:
        player.until(time.monotonic() + LEAD_MS / 2000)
        # A step into the second, as a playing picture takes.
        window.set(second * 1000 - 1)
        player.until(time.monotonic() + LEAD_MS / 2000)
        # The title's round trip may hold the stream up: it goes after the
        # burst's start unless the burst is to come later.
        if delay > 0:
            sent, done = window.set(second * 1000)
            player.until(sent + delay / 1000)
            written, latency = player.burst(second)
        else:
            written, latency = player.burst(second)
            player.until(written - delay / 1000)
            sent, done = window.set(second * 1000)
        least = (written - done) * 1000
        most = (written - sent) * 1000 + latency
        results.append((second, delay, least, most, latency))
        player.until(time.monotonic() + TAIL_MS / 1000)
    playback.close()
    window.close()
    for result in results:
        print(*(f"{value:.3f}" if isinstance(value, float) else value for value in result))


if __name__ == "__main__":
    main()
