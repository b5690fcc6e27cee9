"""Runs the real demo binary in a real window and reads what a person would see."""

import os
import re
import shlex
import subprocess
import time
import unittest

from testsupport import assert_one_error_line, run_program, temp_folder

DEMO = os.environ["VURNTALVEK_BINARY"]
# What runs the binary, if anything does: wine for the Windows build.
LAUNCHER = shlex.split(os.environ.get("VURNTALVEK_LAUNCHER", ""))
SOUNDTRACK_TOOL = os.environ["VURNTALVEK_SOUNDTRACK_TOOL"]
TITLE = re.compile(r"^VurnTalvek - (-?\d+) / (-?\d+)$")
# xdotool and xprop answer at once from a live X server; this bounds a server that hangs.
X_TOOL_TIMEOUT = 10


def make_music(directory, seconds):
    """Writes a test soundtrack of the given length as the demo's music file."""
    path = os.path.join(directory, "mavko_boost.mp3")
    run_program([SOUNDTRACK_TOOL, "--seconds", str(seconds), path], timeout=120, check=True)
    return path


def xdotool(*args):
    return run_program(["xdotool", *args], timeout=X_TOOL_TIMEOUT, check=True).stdout


class RunningDemo:
    """The demo started in a working directory, with its window once it shows."""

    def __init__(self, directory, env=None, preexec_fn=None, args=(), command=None, stdin=None):
        self.process = subprocess.Popen([*(command or [*LAUNCHER, DEMO]), *args], cwd=directory,
                                        env=env, preexec_fn=preexec_fn, stdin=stdin,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True)
        self.window = None

    def wait_for_window(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = run_program(["xdotool", "search", "--name", "^VurnTalvek"],
                                timeout=X_TOOL_TIMEOUT).stdout.split()
            if found:
                self.window = found[0]
                return
            if self.process.poll() is not None:
                raise AssertionError("the demo ended before its window showed: "
                                     + self.process.stderr.read())
            time.sleep(0.05)
        raise AssertionError("no window titled VurnTalvek appeared")

    def title(self):
        """The window title, or None once the window has gone."""
        result = run_program(["xprop", "-id", self.window, "WM_NAME"], timeout=X_TOOL_TIMEOUT)
        match = re.search(r'= "(.*)"$', result.stdout.strip())
        return match.group(1) if match else None

    def title_times(self):
        """(now, end) in milliseconds from the title, or None before the first frame."""
        title = self.title()
        match = TITLE.match(title or "")
        return (int(match.group(1)), int(match.group(2))) if match else None

    def wait_for_time(self, condition, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            times = self.title_times()
            if times and condition(times[0]):
                return times[0]
            time.sleep(0.05)
        raise AssertionError(f"the title never showed the expected time; last: {self.title()}")

    def pause(self, timeout=30):
        """Presses space and returns the frozen time once it holds over a few frames."""
        self.key("space")
        deadline = time.monotonic() + timeout
        previous = None
        while time.monotonic() < deadline:
            time.sleep(2.5)
            times = self.title_times()
            if times is None:
                raise AssertionError("the window lost its time title while pausing")
            if times[0] == previous:
                return times[0]
            previous = times[0]
        raise AssertionError(f"the time still moved {timeout} s after space; last: {self.title()}")

    def key(self, name):
        xdotool("key", name)

    def click(self, x, y):
        xdotool("mousemove", str(x), str(y), "click", "1")

    def finish(self, timeout=60):
        stdout, stderr = self.process.communicate(timeout=timeout)
        return self.process.returncode, stdout, stderr

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


class DemoTestCase(unittest.TestCase):
    """Each test gets a fresh working directory; a demo left running is killed."""

    def setUp(self):
        self.directory = temp_folder("vurntalvek-e2e-", self.addCleanup)
        self.demos = []
        self.addCleanup(self._kill_demos)

    def _kill_demos(self):
        for demo in self.demos:
            demo.kill()

    def start(self, env=None, preexec_fn=None, args=(), command=None, stdin=None):
        demo = RunningDemo(self.directory, env, preexec_fn, args, command, stdin)
        self.demos.append(demo)
        return demo

    def start_playing(self, seconds, preexec_fn=None, args=(), command=None, stdin=None):
        """Starts the demo on music of the given length and waits for its first frame."""
        make_music(self.directory, seconds)
        # SDL's dummy output plays in real time without a sound card and without the warning.
        demo = self.start(dict(os.environ, SDL_AUDIODRIVER="dummy"), preexec_fn, args, command,
                          stdin)
        demo.wait_for_window()
        demo.wait_for_time(lambda now: now > 0)
        return demo

    def assert_ends_cleanly(self, demo, within=30):
        code, _, stderr = demo.finish(timeout=within)
        self.assertEqual(code, 0, stderr)
        self.assertEqual(stderr, "")

    def assert_one_error_line(self, stderr, *fragments):
        assert_one_error_line(self, stderr, "vurntalvek", *fragments)
