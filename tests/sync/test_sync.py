"""The picture keeps to the music as heard: the real program plays a click
track into a PulseAudio server of the test's own, and the seconds its title
shows are set against the clicks at the server's monitor. A clock that
ignores how long the sound takes to be heard fails: the picture must be
within a frame of the music at the server's default latency and at 200 ms,
and neither a pause and a resume nor a second of the whole program stopped
may move it off the music, as they do a clock that keeps time apart from
the sound. A server that goes away mid-play leaves the presentation
running by the system's counter, said once on stderr."""

import os
import shutil
import statistics
import tempfile
import time
import unittest

import sync_harness as harness

BINARY = os.environ["VURNTALVEK_BINARY"]
SECONDS = 10
# One frame at 30 frames per second.
FRAME_MS = 1000 / 30


class PictureAndMusicAsHeard(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        folder = tempfile.mkdtemp(prefix="vurntalvek-sync-")
        cls.addClassCleanup(shutil.rmtree, folder, ignore_errors=True)
        cls.music = harness.make_click_track(os.path.join(folder, "clicks.mp3"), SECONDS)
        cls.server = harness.start_server(os.path.join(folder, "server"))
        cls.addClassCleanup(cls.server.stop)

    def play(self, latency_ms=None, drive=None):
        session = harness.play_native(BINARY, self.music, SECONDS, self.server, latency_ms,
                                      drive)
        self.assertEqual(session.stderr, "", "the program complained")
        return session

    def median(self, values, what):
        self.assertGreaterEqual(len(values), 3, f"{what}: too few seconds both seen and heard: "
                                f"{values}")
        return statistics.median(values.values())

    def test_a_known_delay_reads_back(self):
        tries = harness.prove(self.server, delays=(0, 100), repeats=2)
        self.assertEqual(tries[-1][1], [], f"in {len(tries)} readings")

    def test_the_picture_is_with_the_music_at_the_default_latency_and_at_200_ms(self):
        default = self.median(self.play().offsets(), "the default latency")
        longer = self.median(self.play(latency_ms=200).offsets(), "PULSE_LATENCY_MSEC=200")
        numbers = f"picture minus heard: {default:+.0f} ms at the default, {longer:+.0f} ms at 200"
        self.assertLessEqual(abs(default), FRAME_MS, numbers)
        self.assertLessEqual(abs(longer), FRAME_MS, numbers)
        self.assertLessEqual(abs(longer - default), FRAME_MS, numbers)

    def before_and_after(self, interrupt, latency_ms=None):
        """The session, and picture minus heard before `interrupt(player)`,
        done 4.5 s into the music, and from half a second after it."""
        def drive(player):
            player.wait_for_time(4500)
            start = time.monotonic()
            interrupt(player)
            return start, time.monotonic() + 0.5

        session = self.play(latency_ms, drive)
        start, end = session.marks
        return (session, self.median(session.offsets(until=start), "before"),
                self.median(session.offsets(since=end), "after"))

    def test_a_pause_and_a_resume_leave_the_picture_with_the_music(self):
        def pause_and_resume(player):
            player.key("space")
            time.sleep(1.5)
            player.key("space")

        # The server holds 200 ms of the program's sound: it plays on into
        # the pause.
        _, before, after = self.before_and_after(pause_and_resume, latency_ms=200)
        self.assertLessEqual(abs(after - before), FRAME_MS,
                             f"picture minus heard at PULSE_LATENCY_MSEC=200: {before:+.0f} ms "
                             f"before the pause, {after:+.0f} ms after the resume")

    def test_a_stop_of_the_whole_program_leaves_the_picture_with_the_music(self):
        # SIGSTOP: nothing of the program draws or feeds the server for
        # three seconds, whose sound runs out; the picture must take up where
        # the music does, and none of the music may be lost.
        def stop_and_continue(player):
            player.suspend()
            time.sleep(3)
            player.resume()

        session, before, after = self.before_and_after(stop_and_continue)
        self.assertLessEqual(abs(after - before), FRAME_MS,
                             f"picture minus heard: {before:+.0f} ms before SIGSTOP, "
                             f"{after:+.0f} ms after three seconds and SIGCONT")
        heard = {second for _, second in session.heard}
        self.assertLessEqual(set(range(1, SECONDS)), heard, "seconds of the music never heard")

    def test_a_server_gone_mid_play_leaves_the_presentation_on_the_counter(self):
        folder = tempfile.mkdtemp(prefix="vurntalvek-lost-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        server = harness.start_server(os.path.join(folder, "server"))
        self.addCleanup(server.stop)
        player = harness.NativePlayer(BINARY, self.music, server)
        self.addCleanup(player.close)
        player.wait_for_time(2000)
        server.stop()
        lost = time.monotonic()
        self.assertEqual(player.process.wait(SECONDS + 20), 0, player.stderr())
        took = time.monotonic() - lost
        lines = player.stderr().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], r"^vurntalvek: the audio output was lost \(.+\); "
                         r"the music plays silently\.$")
        # On to the end of the music in about the time it had left.
        self.assertLess(abs(took - (SECONDS - 2)), 2, f"{took:.1f} s after the loss")
        player.title.stop()
        shown = [ms for _, ms in player.title.times()]
        self.assertTrue(shown and shown[-1] >= SECONDS * 1000, shown[-5:])


if __name__ == "__main__":
    unittest.main()
