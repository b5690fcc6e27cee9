"""scripts/capture-farm: shards run by GNU parallel and joined into the video
that one capture with the same options makes; its errors and its stop."""

import fcntl
import glob
import json
import os
import pty
import re
import signal
import subprocess
import termios
import time
import unittest

from testsupport import (ProgramTestCase, require_programs, require_root, unwritable_folder,
                         run_on_terminal, run_program, temp_folder)

CAPTURE = os.environ["VURNTALVEK_CAPTURE"]
MUSIC = os.environ["VURNTALVEK_CAPTURE_MUSIC"]  # 56 s
FARM = os.environ["VURNTALVEK_CAPTURE_FARM"]

# 6 frames across the lattice's second row, which runs 4 s ahead, supersampled.
OPTIONS = ["--width", "64", "--height", "36", "--fps", "2", "--from", "52.5", "--to", "55.5",
           "--supersample", "2", "--music", MUSIC]
FRAMES = 6


def farm(*args, env=None, timeout=180):
    return run_program([FARM, *args], env=env, timeout=timeout)


def probe(video):
    """The streams of a video by kind, each with its frames counted."""
    result = run_program(["ffprobe", "-v", "error", "-count_frames", "-show_streams",
                          "-of", "json", video], timeout=60, check=True)
    return {stream["codec_type"]: stream for stream in json.loads(result.stdout)["streams"]}


def captures_running(path):
    """Capture processes whose command line names `path`."""
    found = run_program(["pgrep", "-f", f"vurntalvek-capture .*{re.escape(path)}"], timeout=10)
    return found.stdout.split()


class FarmTestCase(ProgramTestCase):
    program = "capture-farm"


class FarmVideoTest(FarmTestCase):
    @classmethod
    def setUpClass(cls):
        cls.reference = temp_folder("vurntalvek-farm-reference-", cls.addClassCleanup)
        cls.direct = os.path.join(cls.reference, "capture.mp4")
        run_program([CAPTURE, *OPTIONS, cls.direct], timeout=120, check=True)

    def assert_the_capture_video(self, out):
        streams = probe(out)
        self.assertEqual(sorted(streams), ["audio", "video"])
        self.assertEqual(streams["video"]["nb_read_frames"], str(FRAMES))
        self.assertEqual((streams["video"]["width"], streams["video"]["height"]), (64, 36))
        with open(out, "rb") as farmed, open(self.direct, "rb") as direct:
            self.assertTrue(farmed.read() == direct.read(), "not the video of one capture")
        # Nothing else stays beside it: the frames went with the farm.
        self.assertEqual(os.listdir(os.path.dirname(out)), [os.path.basename(out)])

    def test_two_local_jobs_make_the_video_of_one_capture(self):
        out = self.path("videos", "capture.mp4")
        os.mkdir(self.path("videos"))
        result = farm("--jobs", "2", *OPTIONS, out)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assert_the_capture_video(out)

    def test_machines_from_a_hosts_file_and_the_shards_done_on_a_terminal(self):
        # ":" is this machine; "farmhost" is reached through a stand-in for
        # ssh that runs the command here as sshd would: in a login's clean
        # environment, without a display.
        hosts = self.path("hosts")
        with open(hosts, "w") as file:
            file.write("# the farm\n\n2/:\n1/farmhost\n")
        ssh = self.path("ssh")
        logins = self.path("logins")
        with open(ssh, "w") as file:
            file.write(f'#!/bin/sh\necho "$1" >>"{logins}"\nshift\n[ "$1" = -- ] && shift\n'
                       'exec env -i HOME="$HOME" PATH="$PATH" SHELL=/bin/sh USER="$(id -un)" '
                       'LOGNAME="$(id -un)" sh -c "$*"\n')
        os.chmod(ssh, 0o755)
        # What GNU parallel would replace, and what a shell would expand.
        folder = self.path("videos {} {.} {#} it's $HOME")
        out = os.path.join(folder, "capture.mkv")
        os.mkdir(folder)
        direct = self.path("capture.mkv")
        run_program([CAPTURE, *OPTIONS, direct], timeout=120, check=True)

        status, stdout, text = run_on_terminal(
            [FARM, "--hosts", hosts, "--shards", "3", *OPTIONS, out], timeout=180,
            env={**os.environ, "PARALLEL_SSH": ssh})
        self.assertEqual((status, stdout), (0, b""), text)
        counts = [int(done) for done in re.findall(r"\] (\d+)/3 shards", text)]
        self.assertEqual(counts, sorted(counts), text)
        self.assertEqual((counts[0], counts[-1]), (0, 3), text)
        self.assertRegex(text, rf"\] {FRAMES}/{FRAMES} frames ")
        with open(out, "rb") as farmed, open(direct, "rb") as one:
            self.assertTrue(farmed.read() == one.read(), "not the video of one capture")
        with open(logins) as file:
            self.assertIn("farmhost", file.read().split(), "no shard went to the host listed")


# A capture that would take an hour: what is refused must be refused before it starts.
LONG = ["--width", "1280", "--height", "720", "--fps", "60", "--music", MUSIC]


def shard_captures(path):
    """Capture processes given --shard whose command line names `path`."""
    found = []
    for cmdline in glob.glob("/proc/[0-9]*/cmdline"):
        try:
            with open(cmdline, "rb") as file:
                args = file.read().decode(errors="replace").split("\0")
        except OSError:  # it has ended meanwhile
            continue
        if (os.path.basename(args[0]) == "vurntalvek-capture" and "--shard" in args
                and any(path in arg for arg in args)):
            found.append(args)
    return found


class FarmErrorTest(FarmTestCase):
    def test_bad_arguments_are_refused_before_any_shard_starts(self):
        empty_hosts = self.path("no-hosts")
        with open(empty_hosts, "w") as file:
            file.write("# none yet\n\n")
        locked = unwritable_folder(self, self.path("locked"))
        os.mkdir(self.path("folder.mp4"))
        out = self.path("capture.mp4")
        missing = self.path("missing.mp3")
        # (arguments after LONG, status, what the line says)
        cases = [(["--jobs", "0", out], 2, "--jobs wants a whole number from 1 to 1000"),
                 (["--jobs=many", out], 2, '--jobs wants a whole number', '"many"'),
                 (["--jobs", "", out], 2, '--jobs wants a whole number from 1 to 1000, not ""'),
                 (["--shards", "0", out], 2, "--shards wants a whole number from 1 to 100000"),
                 (["--shards=", out], 2, '--shards wants a whole number', 'not ""'),
                 (["--hosts", self.path("missing"), out], 2,
                  "--hosts wants a readable file of ssh logins"),
                 (["--hosts", "", out], 2, '--hosts wants a readable file', 'not ""'),
                 (["--hosts", empty_hosts, out], 2, f'"{empty_hosts}" lists no machine'),
                 (["--shard", "1/2", out], 2, "--shard is the farm's own"),
                 (["--join", "frames", out], 2, "--join is the farm's own"),
                 (["--clear", out], 2, "--clear is the farm's own"),
                 (["--bogus", out], 2, "unknown option --bogus"),
                 (["--help=yes", out], 2, "--help takes no value"),
                 (["--width"], 2, "--width needs a value"),
                 (["--fps", "4"], 2, "no OUT given"),
                 ([self.path("frames")], 2, "OUT must be a .mp4 or .mkv video"),
                 (["--check", out], 2, "--check is the farm's own"),
                 ([out, "--fps", "4"], 2, "OUT must come last, after the capture options"),
                 # What the capture would refuse, in the capture's words.
                 (["one.mp4", "two.mkv"], 2, 'more than one OUT given ("two.mkv")'),
                 (["", out], 2, f'more than one OUT given ("{out}")'),
                 (["--music", os.fsdecode(b"\xffsong.mp3"), out], 2,
                  '--music wants UTF-8 text without NUL bytes, not "\\xffsong.mp3"'),
                 (["--width", "1281", out], 2, "a video needs an even width and height"),
                 (["--width", "0", out], 2, "--width wants a whole number"),
                 (["--width", "", out], 2, '--width wants a whole number', 'not ""'),
                 (["--to", "", out], 2, '--to wants seconds', 'not ""'),
                 (["--scale", "2", out], 2, '--scale wants a number from 0.1 to 1, not "2"'),
                 (["--to", "60", out], 2, "--to is past the end of the music (56.000 s)"),
                 (["--from", "86401", out], 2, "--from wants at most 86400 seconds"),
                 (["--music", missing, out], 1, f'cannot play "{missing}": no such file'),
                 ([self.path("folder.mp4")], 1, f'"{self.path("folder.mp4")}" is a folder'),
                 ([self.path("missing", "capture.mp4")], 1,
                  f'cannot write "{self.path("missing", "capture.mp4")}"',
                  "No such file or directory"),
                 ([self.path("locked", "capture.mp4")], 1,
                  f'cannot write "{self.path("locked", "capture.mp4")}"', locked)]
        before = sorted(os.listdir(self.directory))
        for args, status, *messages in cases:
            with self.subTest(args=args):
                result = self.refused([FARM, *LONG, *args])
                self.assert_one_error_line(result, status, *messages)
                # A bad option, and only that, points to the usage.
                self.assertEqual(result.stderr.endswith("; see capture-farm --help\n"),
                                 status == 2, result.stderr)
                self.assertEqual(sorted(os.listdir(self.directory)), before)

    def test_help_and_version_are_the_captures_own_beside_the_farms(self):
        capture_help = run_program([CAPTURE, "--help"], timeout=30, check=True)
        farm_help = farm("--help")
        self.assertEqual((farm_help.returncode, farm_help.stderr), (0, ""))
        self.assertTrue(farm_help.stdout.startswith("usage: capture-farm"), farm_help.stdout)
        self.assertIn(capture_help.stdout, farm_help.stdout)
        capture_version = run_program([CAPTURE, "--version"], timeout=30, check=True)
        self.assertEqual(farm("--version").stdout, capture_version.stdout)

    def refused(self, args, deadline=10):
        """Runs the farm, which must end within `deadline` seconds without a
        frames folder or a shard having appeared meanwhile."""
        started = time.monotonic()
        process = subprocess.Popen(args, cwd=self.directory, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        seen = []
        try:
            while process.poll() is None and time.monotonic() - started < deadline:
                seen += glob.glob(glob.escape(self.directory) + "/**/*.frames-*", recursive=True)
                seen += shard_captures(self.directory)
                time.sleep(0.02)
        finally:
            # Stopped as a person would stop it, so that its shards stop too.
            if process.poll() is None:
                process.terminate()
            stdout, stderr = process.communicate(timeout=60)
        self.assertLess(time.monotonic() - started, deadline, stderr)
        self.assertEqual(seen, [], stderr)
        return subprocess.CompletedProcess(args, process.returncode, stdout, stderr)

    def test_a_shard_that_fills_the_disk(self):
        require_root(self, "mount a small tmpfs that fills")
        disk = self.path("disk")
        os.mkdir(disk)
        run_program(["mount", "-t", "tmpfs", "-o", "size=96k", "tmpfs", disk], timeout=30,
                    check=True)
        self.addCleanup(run_program, ["umount", disk], timeout=30, check=True)
        out = os.path.join(disk, "capture.mp4")
        result = farm("--jobs", "2", "--width", "160", "--height", "90", "--fps", "4",
                      "--from", "11", "--to", "14", "--music", MUSIC, out)
        self.assert_one_error_line(result, 1, "/8 failed, so nothing was written to",
                                   "vurntalvek-capture: cannot write", "No space left on device")
        # Neither the video nor the frames, nor a temporary file, stay.
        self.assertEqual(os.listdir(disk), [])
        self.assertEqual(captures_running(disk), [])

    def test_a_host_that_ssh_cannot_reach(self):
        require_programs(self, "ssh")
        hosts = self.path("hosts")
        with open(hosts, "w") as file:
            file.write("nosuchhost.invalid\n")
        out = self.path("capture.mp4")
        result = farm("--hosts", hosts, "--jobs", "1", "--shards", "2", *OPTIONS, out)
        self.assert_one_error_line(result, 1)
        # The whole of ssh's reason, and nothing of the lines around it.
        self.assertRegex(result.stderr, r"\Acapture-farm: shard 1/2 failed on nosuchhost\.invalid, "
                         f'so nothing was written to "{re.escape(out)}": ssh: Could not resolve '
                         r"hostname nosuchhost\.invalid: [\w ]*[a-z]\n\Z")
        self.assertEqual(os.listdir(self.directory), ["hosts"])

    def test_stopped_while_the_shards_render(self):
        # A non-interactive shell starts a job in the background with SIGINT
        # ignored; the signal still reaches it when sent to the shell's group.
        # This shell ignores it too, to live on and tell the farm's status.
        background = ["bash", "-c", 'trap "" INT; "$@" & wait "$!"; echo "$?"', "bash"]
        # (how, what starts the farm, how the stop is sent, the signal, the status)
        cases = [("SIGTERM to it", [], lambda process, _: process.send_signal(signal.SIGTERM),
                  signal.SIGTERM, 143),
                 ("SIGINT to the group of a shell that runs it in the background", background,
                  lambda process, _: os.killpg(process.pid, signal.SIGINT), signal.SIGINT, 130),
                 ("Ctrl+C on its terminal", [],
                  lambda _, terminal: os.write(terminal, b"\x03"), signal.SIGINT, 130)]
        for how, starter, stop, number, status in cases:
            with self.subTest(how=how):
                out = self.path("capture.mp4")
                controller, terminal = pty.openpty()
                self.addCleanup(os.close, controller)
                process = subprocess.Popen(
                    [*starter, FARM, "--jobs", "2", "--shards", "2", "--width", "320", "--height",
                     "180", "--fps", "4", "--from", "11", "--to", "23", "--music", MUSIC, out],
                    stdin=terminal, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                    preexec_fn=controlling_terminal)
                os.close(terminal)
                self.addCleanup(stop_group, process)
                deadline = time.monotonic() + 60
                while not glob.glob(out + ".frames-*/frame-*.png"):
                    self.assertLess(time.monotonic(), deadline, "no frame within 60 s")
                    self.assertIsNone(process.poll(), "the farm ended before its first frame")
                    time.sleep(0.05)
                stop(process, controller)
                stdout, stderr = process.communicate(timeout=60)
                self.assertEqual(int(stdout) if starter else process.returncode, status, stderr)
                self.assertEqual(stderr.splitlines(), [
                    f"capture-farm: stopped by {number.name} after 0 of 2 shards; "
                    f'nothing was written to "{out}"'])
                self.assertEqual(os.listdir(self.directory), [])
                self.assertEqual(captures_running(self.directory), [])


def controlling_terminal():
    """In the child: a session of its own, with the terminal on its stdin as
    its controlling terminal, so Ctrl+C typed there reaches its process group."""
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def stop_group(process):
    """Stops a farm that a failed test left running, as SIGTERM stops it."""
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=60)


if __name__ == "__main__":
    unittest.main()
