"""What cannot work is said in one line on stderr with a non-zero exit status."""

import os
import socket
import subprocess
import unittest

from harness import DEMO, DemoTestCase, make_music
from testsupport import run_program, wait_until


class MusicFailureTest(DemoTestCase):
    def check(self, reason):
        demo = self.start()
        code, stdout, stderr = demo.finish(timeout=30)
        self.assertEqual(code, 1)
        self.assertEqual(stdout, "")
        self.assert_one_error_line(stderr, '"mavko_boost.mp3"', reason)

    def test_missing_music(self):
        self.check("no such file")

    def test_empty_music(self):
        open(os.path.join(self.directory, "mavko_boost.mp3"), "wb").close()
        self.check("empty file")

    def test_music_that_is_not_mp3(self):
        with open(os.path.join(self.directory, "mavko_boost.mp3"), "w") as text:
            text.write("These are liner notes, not music.\n" * 200)
        self.check("not an MP3 file")

    def test_music_that_is_not_a_regular_file(self):
        # Opening a pipe waits for a writer and /dev/zero never ends: either
        # would leave the program hanging instead of refusing.
        music = os.path.join(self.directory, "mavko_boost.mp3")

        def bind_socket(path):
            with socket.socket(socket.AF_UNIX) as listener:
                listener.bind(path)

        makers = [("a named pipe", os.mkfifo),
                  ("a device", lambda path: os.symlink("/dev/zero", path)),
                  ("a socket", bind_socket)]
        for kind, make in makers:
            with self.subTest(kind):
                make(music)
                self.check(f"not a regular file ({kind})")
                os.remove(music)


class DisplayFailureTest(DemoTestCase):
    def test_no_display(self):
        make_music(self.directory, 1)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        code, stdout, stderr = self.start(env).finish()
        self.assertEqual(code, 1)
        self.assert_one_error_line(stderr, "cannot start the window system", "X display")

    def test_display_without_opengl(self):
        make_music(self.directory, 1)
        number = 150 + os.getpid() % 100
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x720x24",
                                   "-nolisten", "tcp", "-noreset", "-extension", "GLX"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        env = dict(os.environ, DISPLAY=f":{number}")
        if not wait_until(10, lambda: run_program(["xprop", "-root"], timeout=10,
                                                  env=env).returncode == 0):
            self.fail(f"Xvfb on :{number} did not answer within 10 s")
        code, stdout, stderr = self.start(env).finish()
        self.assertEqual(code, 1)
        self.assert_one_error_line(stderr, "cannot open the 1280x720 OpenGL window", "GLX")


class ShaderFailureTest(DemoTestCase):
    def test_driver_too_old_for_the_shaders(self):
        make_music(self.directory, 1)
        # A driver that offers only GLSL 1.30 cannot build the version 330 vertex stage.
        env = dict(os.environ, MESA_GL_VERSION_OVERRIDE="3.0", MESA_GLSL_VERSION_OVERRIDE="130",
                   SDL_AUDIODRIVER="dummy")
        code, stdout, stderr = self.start(env).finish()
        self.assertEqual(code, 1)
        self.assert_one_error_line(stderr, "the glass-prism tunnel scene's", "OpenGL 3.3")


if __name__ == "__main__":
    unittest.main()
