"""The exe keeps its picture to the music as heard under wine: wine's WASAPI
plays into a PulseAudio server of the test's own through its PulseAudio
driver, and the seconds the exe's title shows are set against the clicks at
the server's monitor, as tests/sync does for the Linux program: within a
frame of the music at a 200 ms output, and a pause and a resume leave it
there. At the server's default latency wine's driver holds 30 ms in the
server and counts a period played for each tick of its timer: on a busy
machine its own clock falls behind what is heard by more than a frame
(docs/windows-sync.md has the figures), so that case is the bench's."""

import os
import shutil
import statistics
import tempfile
import time
import unittest

import sync_harness as harness
from wine_prefix import WinePrefix

EXE = os.environ["VURNTALVEK_EXE"]
SECONDS = 10
# One frame at 30 frames per second.
FRAME_MS = 1000 / 30


class ExePictureAndMusicAsHeard(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        folder = tempfile.mkdtemp(prefix="vurntalvek-sync-wine-")
        cls.addClassCleanup(shutil.rmtree, folder, ignore_errors=True)
        cls.music = harness.make_click_track(os.path.join(folder, "clicks.mp3"), SECONDS)
        cls.wine = WinePrefix(os.path.join(folder, "prefix"))
        cls.addClassCleanup(cls.wine.stop)
        cls.server = harness.start_server(os.path.join(folder, "server"))
        cls.addClassCleanup(cls.server.stop)

    def play(self, latency_ms=None, drive=None):
        session = harness.play_native(EXE, self.music, SECONDS, self.server, latency_ms, drive,
                                      runner=self.wine)
        self.assertEqual(session.stderr, "", "the exe complained")
        return session

    def median(self, values, what):
        self.assertGreaterEqual(len(values), 3, f"{what}: too few seconds both seen and heard: "
                                f"{values}")
        return statistics.median(values.values())

    def test_the_picture_is_with_the_music_at_200_ms(self):
        offset = self.median(self.play(latency_ms=200).offsets(), "PULSE_LATENCY_MSEC=200")
        self.assertLessEqual(abs(offset), FRAME_MS,
                             f"picture minus heard at PULSE_LATENCY_MSEC=200: {offset:+.0f} ms")

    def test_a_pause_and_a_resume_leave_the_picture_with_the_music(self):
        def drive(player):
            player.wait_for_time(4500)
            start = time.monotonic()
            player.key("space")
            time.sleep(1.5)
            player.key("space")
            return start, time.monotonic() + 0.5

        session = self.play(200, drive)
        start, end = session.marks
        before = self.median(session.offsets(until=start), "before")
        after = self.median(session.offsets(since=end), "after")
        self.assertLessEqual(abs(after - before), FRAME_MS,
                             f"picture minus heard at PULSE_LATENCY_MSEC=200: {before:+.0f} ms "
                             f"before the pause, {after:+.0f} ms after the resume")
        self.assertLessEqual(abs(after), FRAME_MS, f"{after:+.0f} ms after the resume")


if __name__ == "__main__":
    unittest.main()
