"""The demo plays its music to the end in a real fullscreen window and exits 0."""

import os
import time
import unittest

from harness import DemoTestCase, make_music, xdotool
from testsupport import run_program


def silent_env():
    # SDL's dummy output plays in real time without a sound card and without the warning.
    return dict(os.environ, SDL_AUDIODRIVER="dummy")


class PlaybackTest(DemoTestCase):
    def test_plays_until_the_music_ends_with_an_advancing_title(self):
        make_music(self.directory, 3)
        started = time.monotonic()
        demo = self.start(silent_env())
        demo.wait_for_window()
        geometry = xdotool("getwindowgeometry", demo.window)
        self.assertIn("Geometry: 1280x720", geometry)

        # Frames take up to a few seconds each on a software renderer.
        deadline = started + 3.0 + 30
        seen = []
        while demo.process.poll() is None:
            if time.monotonic() > deadline:
                self.fail(f"the demo still played 33 s after it started on 3 s of music; "
                          f"last: {demo.title()}")
            times = demo.title_times()
            if times and (not seen or seen[-1] != times):
                seen.append(times)
            time.sleep(0.02)
        elapsed = time.monotonic() - started
        code, stdout, stderr = demo.finish()

        self.assertEqual(code, 0, stderr)
        self.assertEqual(stdout, "")
        self.assertEqual(stderr, "")
        self.assertGreaterEqual(elapsed, 3.0)
        self.assertGreaterEqual(len(seen), 2, seen)
        self.assertEqual({end for _, end in seen}, {3000})
        nows = [now for now, _ in seen]
        self.assertEqual(nows, sorted(set(nows)), "the time must only advance")

    def test_music_joined_from_two_rates_plays_to_its_whole_length(self):
        # Two seconds at 44.1 kHz, then two of a sine at 22.05 kHz (sox's
        # encoder adds a few dozen ms of padding), in one file.
        first = make_music(self.directory, 2)
        second = os.path.join(self.directory, "sine.mp3")
        run_program(["sox", "-q", "-n", "-r", "22050", "-c", "2", second,
                     "synth", "2", "sine", "1000", "vol", "0.5"], timeout=60, check=True)
        with open(first, "ab") as joined, open(second, "rb") as part:
            joined.write(part.read())
        started = time.monotonic()
        demo = self.start(silent_env())
        demo.wait_for_window()
        last = None
        while demo.process.poll() is None:
            last = demo.title_times() or last
            time.sleep(0.02)
        elapsed = time.monotonic() - started
        code, _, stderr = demo.finish()

        self.assertEqual(code, 0, stderr)
        self.assertIsNotNone(last)
        end = last[1]
        self.assertGreaterEqual(end, 4000)
        self.assertLess(end, 4200)
        self.assertGreaterEqual(elapsed, end / 1000)

    def test_without_a_sound_card_warns_once_and_still_plays(self):
        make_music(self.directory, 1)
        env = dict(os.environ)
        env.pop("SDL_AUDIODRIVER", None)
        if os.path.exists("/dev/snd"):
            # This machine has a sound card: ALSA is sent to one that is not there.
            env.update(SDL_AUDIODRIVER="alsa", AUDIODEV="hw:99")
        demo = self.start(env)
        code, _, stderr = demo.finish()
        self.assertEqual(code, 0, stderr)
        self.assert_one_error_line(stderr, "no audio output device", "plays silently")


if __name__ == "__main__":
    unittest.main()
