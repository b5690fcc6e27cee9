"""scripts/capture-farm: shards run by GNU parallel and joined into the video
that one capture with the same options makes; its errors and its stop."""

import glob
import json
import os
import re
import signal
import subprocess
import time
import unittest

from testsupport import (ProgramTestCase, require_root, run_on_terminal, run_program,
                         temp_folder)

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


class FarmErrorTest(FarmTestCase):
    def test_bad_options(self):
        empty_hosts = self.path("no-hosts")
        with open(empty_hosts, "w") as file:
            file.write("# none yet\n\n")
        cases = [(["--jobs", "0", "out.mp4"], "--jobs wants a whole number from 1 to 1000"),
                 (["--jobs=many", "out.mp4"], '--jobs wants a whole number', '"many"'),
                 (["--shards", "0", "out.mp4"], "--shards wants a whole number from 1 to 100000"),
                 (["--hosts", self.path("missing"), "out.mp4"],
                  "--hosts wants a readable file of ssh logins"),
                 (["--hosts", empty_hosts, "out.mp4"], f'"{empty_hosts}" lists no machine'),
                 (["--shard", "1/2", "out.mp4"], "--shard is the farm's own"),
                 (["--join", "frames", "out.mp4"], "--join is the farm's own"),
                 (["--clear", "out.mp4"], "--clear is the farm's own"),
                 (["--bogus", "out.mp4"], "unknown option --bogus"),
                 (["--width"], "--width needs a value"),
                 (["--fps", "4"], "no OUT given"),
                 (["frames"], "OUT must be a .mp4 or .mkv video"),
                 (["one.mp4", "two.mkv"], 'more than one OUT given ("one.mp4", "two.mkv")')]
        for args, *messages in cases:
            with self.subTest(args=args):
                result = subprocess.run([FARM, *args], cwd=self.directory, capture_output=True,
                                        text=True, timeout=60)
                self.assert_one_error_line(result, 2, *messages, "see capture-farm --help")
                self.assertEqual(sorted(os.listdir(self.directory)), ["no-hosts"])

    def test_a_capture_that_cannot_start(self):
        # Found by the shards, said once: a bad option keeps its status 2.
        cases = [(["--width", "0"], 2, "vurntalvek-capture: --width wants a whole number"),
                 (["--music", self.path("missing.mp3")], 1,
                  f'vurntalvek-capture: cannot play "{self.path("missing.mp3")}"'),
                 (["--to", "60"], 2, "--to is past the end of the music")]
        for changes, status, message in cases:
            with self.subTest(changes=changes):
                out = self.path("capture.mp4")
                result = farm("--jobs", "2", *OPTIONS, *changes, out)
                self.assert_one_error_line(result, status, "shard ", "/8 failed, so nothing "
                                           f'was written to "{out}": ', message)
                self.assertEqual(os.listdir(self.directory), [])

    def test_out_in_a_missing_folder(self):
        out = self.path("missing", "capture.mp4")
        self.assert_one_error_line(farm(*OPTIONS, out), 1, f'cannot write "{out}"',
                                   "No such file or directory")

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

    def test_stopped_while_the_shards_render(self):
        out = self.path("capture.mp4")
        process = subprocess.Popen([FARM, "--jobs", "2", "--shards", "2", "--width", "320",
                                    "--height", "180", "--fps", "4", "--from", "11", "--to", "23",
                                    "--music", MUSIC, out], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        self.addCleanup(process.kill)
        deadline = time.monotonic() + 60
        while not glob.glob(out + ".frames-*/frame-*.png"):
            self.assertLess(time.monotonic(), deadline, "no frame within 60 s")
            self.assertIsNone(process.poll(), "the farm ended before its first frame")
            time.sleep(0.05)
        process.send_signal(signal.SIGTERM)
        stdout, stderr = process.communicate(timeout=60)
        self.assertEqual((process.returncode, stdout), (143, ""))
        self.assertEqual(stderr.splitlines(), [
            f'capture-farm: stopped by SIGTERM after 0 of 2 shards; nothing was written to "{out}"'])
        self.assertEqual(os.listdir(self.directory), [])
        self.assertEqual(captures_running(self.directory), [])


if __name__ == "__main__":
    unittest.main()
