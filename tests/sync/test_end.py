"""The end of the music ends the show, through a PulseAudio server of the
test's own: the real program plays music of lengths that floating point puts
a millisecond short of their whole milliseconds (177282, 179046 and 2823282
frames at 44.1 kHz) and one it hits (88200) in a window of 64x36, and a
pause, a click at the right edge or the whole program stopped just before the
end must leave it ending by itself, its titles never past the end nor
stepping back. With --loop the end turns it over. Each is done a little
before the end, so that it lands before it: a key takes the harness some
milliseconds to send."""

import os
import shutil
import tempfile
import time
import unittest

import sync_harness as harness

BINARY = os.environ["VURNTALVEK_BINARY"]
# 4020, 4060, 64020 and 2000 ms.
LENGTHS = (177282, 179046, 2823282, 88200)
# Long enough for the end after the last thing done to it.
ENDS_WITHIN = 15
WIDTH = 64
# How long before the end a thing is done.
BEFORE_MS = 150


def end_ms(frames):
    return frames * 1000 // harness.RATE


class TheEndOfTheMusic(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        folder = tempfile.mkdtemp(prefix="vurntalvek-end-")
        cls.addClassCleanup(shutil.rmtree, folder, ignore_errors=True)
        cls.music = {frames: harness.make_music_of(os.path.join(folder, f"{frames}.mp3"), frames)
                     for frames in LENGTHS}
        cls.server = harness.start_server(os.path.join(folder, "server"))
        cls.addClassCleanup(cls.server.stop)

    def play(self, frames, at_ms, near_end, args=()):
        """Plays the music of `frames`, calls `near_end(player)` once the
        title shows `at_ms`; gives the titles as (NOW, END), its exit status
        (None when it did not end by itself) and what it said on stderr."""
        end = end_ms(frames)
        player = harness.NativePlayer(BINARY, self.music[frames], self.server, args=args,
                                      size=f"{WIDTH}x36")
        self.addCleanup(player.close)
        # A long piece is skipped to 4 s before its end, 5 s a key.
        for _ in range(max(0, (end - 4000) // 5000)):
            player.key("Right")
        player.wait_for_time(at_ms)
        near_end(player)
        try:
            status = player.process.wait(ENDS_WITHIN)
        except Exception:
            status = None
        player.title.stop()
        titles = [(int(match.group(1)), int(match.group(2)))
                  for match in (harness.TITLE.match(text or "")
                                for _, text in player.title.changes) if match]
        return titles, status, player.stderr()

    def check_ends(self, frames, near_end, what, at_ms=None):
        end = end_ms(frames)
        titles, status, stderr = self.play(frames, end - BEFORE_MS if at_ms is None else at_ms,
                                           near_end)
        where = f"{frames} frames, {what}: last titles {titles[-3:]}"
        self.assertEqual(status, 0, f"{where}: did not end by itself; {stderr}")
        self.assertEqual(stderr, "", where)
        self.assertEqual(titles[-1], (end, end), where)
        self.assertEqual({total for _, total in titles}, {end}, where)
        past = [now for now, _ in titles if now > end]
        self.assertEqual(past, [], where)
        skips = max(0, (end - 4000) // 5000)
        # Past the skips ahead, the picture never steps back.
        playing = [now for now, _ in titles if now >= skips * 5000]
        backs = [(a, b) for a, b in zip(playing, playing[1:]) if b < a]
        self.assertEqual(backs, [], where)

    def test_a_pause_and_a_resume_just_before_the_end(self):
        def pause(player):
            player.key("space")
            time.sleep(0.4)
            player.key("space")

        for frames in LENGTHS:
            with self.subTest(frames=frames):
                self.check_ends(frames, pause, "paused for 0.4 s")

    def test_a_click_just_before_the_end(self):
        # The last column stands for 1/64 before the end: clicked before it.
        for frames in LENGTHS:
            with self.subTest(frames=frames):
                edge = end_ms(frames) * (WIDTH - 1) // WIDTH
                self.check_ends(frames, lambda player: player.click(WIDTH - 1, 18),
                                "clicked at the right edge", at_ms=edge - BEFORE_MS)

    def test_the_whole_program_stopped_just_before_the_end(self):
        def stall(player):
            player.suspend()
            time.sleep(0.5)
            player.resume()

        for frames in LENGTHS:
            with self.subTest(frames=frames):
                self.check_ends(frames, stall, "stopped for 0.5 s")

    def test_with_loop_the_end_turns_it_over(self):
        frames = LENGTHS[0]
        end = end_ms(frames)

        def pause_then_wait_for_the_turn(player):
            player.key("space")
            time.sleep(0.4)
            player.key("space")
            harness.wait_for(lambda: (player.now_ms() or end) < 1000,
                             "the turn at the end", ENDS_WITHIN)
            player.key("Escape")

        titles, status, stderr = self.play(frames, end - BEFORE_MS, pause_then_wait_for_the_turn,
                                           args=("--loop",))
        self.assertEqual(status, 0, stderr)
        self.assertEqual([now for now, _ in titles if now > end], [], titles[-5:])
        self.assertLess(titles[-1][0], 1000, titles[-5:])


if __name__ == "__main__":
    unittest.main()
