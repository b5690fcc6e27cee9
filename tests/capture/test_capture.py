"""The capture program from the command line: the files it writes, its errors,
its progress bar and its video."""

import json
import os
import pty
import re
import select
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

CAPTURE = os.environ["VURNTALVEK_CAPTURE"]
MUSIC = os.environ["VURNTALVEK_CAPTURE_MUSIC"]  # 56 s


def run(*args, cwd=None, env=None):
    return subprocess.run([CAPTURE, *args], cwd=cwd, env=env, capture_output=True,
                          text=True, timeout=120)


def read_png(path):
    """(width, height) of an 8-bit RGB PNG after checking every chunk's CRC and
    that the image data inflates to exactly one filtered row per line."""
    with open(path, "rb") as png:
        data = png.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: no PNG signature"
    position, chunks, idat = 8, [], b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        crc, = struct.unpack(">I", data[position + 8 + length:position + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"{path}: bad CRC in {kind}"
        chunks.append(kind)
        if kind == b"IDAT":
            idat += body
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        position += 12 + length
    assert chunks[0] == b"IHDR" and chunks[-1] == b"IEND", f"{path}: chunks {chunks}"
    assert (depth, colour) == (8, 2), f"{path}: not 8-bit RGB"
    assert len(zlib.decompress(idat)) == height * (1 + 3 * width), f"{path}: short data"
    return width, height


def creates_files(folder):
    try:
        with tempfile.TemporaryFile(dir=folder):
            return True
    except OSError:
        return False


class CaptureTestCase(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="vurntalvek-capture-")
        self.addCleanup(shutil.rmtree, self.directory, ignore_errors=True)

    def path(self, *names):
        return os.path.join(self.directory, *names)

    def assert_one_error_line(self, result, status, *parts):
        self.assertEqual(result.returncode, status, result.stderr)
        self.assertEqual(result.stdout, "")
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertTrue(lines[0].startswith("vurntalvek-capture: "), lines[0])
        for part in parts:
            self.assertIn(part, lines[0])


class FramesTest(CaptureTestCase):
    def test_frame_count_and_size(self):
        # (width, height, fps, from, to, frames): the count is (to - from) x fps, rounded down.
        cases = [(48, 30, 4, "1", "2", 4),
                 (33, 17, 3, "0", "1.5", 4),
                 (16, 16, 30, "55.9", "56", 3),
                 (20, 12, 2, "54", None, 4)]
        for width, height, fps, start, end, frames in cases:
            with self.subTest(width=width, height=height, fps=fps, start=start, end=end):
                out = self.path(f"frames-{width}x{height}")
                args = ["--width", str(width), "--height", str(height), "--fps", str(fps),
                        "--from", start, "--music", MUSIC, out]
                if end:
                    args[-1:-1] = ["--to", end]
                result = run(*args)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                names = sorted(os.listdir(out))
                self.assertEqual(names, [f"frame-{k:06d}.png" for k in range(frames)])
                for name in names:
                    self.assertEqual(read_png(os.path.join(out, name)), (width, height))

    def test_progress_bar_on_a_terminal_only(self):
        out = self.path("frames")
        args = [CAPTURE, "--width", "16", "--height", "16", "--fps", "4", "--from", "1",
                "--to", "2", "--music", MUSIC, out]
        controller, terminal = pty.openpty()
        self.addCleanup(os.close, controller)
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=terminal)
        os.close(terminal)
        shown = b""
        while True:
            ready, _, _ = select.select([controller], [], [], 60)
            self.assertTrue(ready, "no output on the terminal for 60 s")
            try:
                chunk = os.read(controller, 4096)
            except OSError:  # the terminal's other end has closed
                break
            if not chunk:
                break
            shown += chunk
        self.assertEqual(process.wait(timeout=60), 0)
        self.assertEqual(process.stdout.read(), b"")
        process.stdout.close()
        text = shown.decode()
        self.assertIn("0/4 frames", text)
        self.assertRegex(text, r"4/4 frames  \d+\.\d\d fps  0:00 left")
        self.assertTrue(text.endswith("\n"), text)


class OptionErrorTest(CaptureTestCase):
    def test_bad_options(self):
        # Said before anything is opened: no music needed, status 2, a pointer to --help.
        cases = [(["--bogus", "1", "out"], "unknown option --bogus"),
                 (["--width", "wide", "out"], "--width wants a whole number"),
                 (["--fps", "0", "out"], "--fps wants a whole number"),
                 (["--width", "0", "out"], "--width wants a whole number"),
                 (["--height", "-5", "out"], "--height wants a whole number"),
                 (["--from", "ten", "out"], "--from wants seconds"),
                 (["--from", "1.0005", "out"], "at most three decimals"),
                 (["--from", "2", "--to", "2", "out"], "--to must be later than --from"),
                 (["--fps"], "--fps needs a value"),
                 (["--fps", "4"], "no OUT given"),
                 (["one", "two"], "more than one OUT"),
                 (["--width", "63", "video.mp4"], "even width and height")]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args, cwd=self.directory)
                self.assert_one_error_line(result, 2, message, "--help")
                self.assertFalse(os.listdir(self.directory))

    def test_times_outside_the_music(self):
        cases = [(["--from", "56"], "--from is at or past the end of the music (56.000 s)"),
                 (["--from", "70"], "--from is at or past the end of the music"),
                 (["--to", "56.001"], "--to is past the end of the music"),
                 (["--from", "1", "--to", "1.1", "--fps", "5"], "no frame falls between")]
        for args, message in cases:
            with self.subTest(args=args):
                out = self.path("frames")
                result = run(*args, "--music", MUSIC, out)
                self.assert_one_error_line(result, 2, message)
                self.assertFalse(os.path.exists(out))

    def test_help(self):
        result = run("--help")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertIn("usage: vurntalvek-capture", result.stdout)


class PathErrorTest(CaptureTestCase):
    def capture(self, out, music=MUSIC, env=None):
        return run("--width", "16", "--height", "16", "--fps", "4", "--to", "0.5",
                   "--music", music, out, cwd=self.directory, env=env)

    def test_a_file_where_a_folder_is_wanted(self):
        out = self.path("taken")
        open(out, "w").close()
        self.assert_one_error_line(self.capture(out), 1, f'"{out}" is a file, not a folder')
        self.assert_one_error_line(self.capture(os.path.join(out, "frames")), 1,
                                   "cannot write", "Not a directory")

    def test_a_folder_that_cannot_be_written(self):
        out = self.path("locked")
        os.mkdir(out, 0o555)
        if creates_files(out):
            # Root writes past permission bits; sysfs refuses it too.
            out = "/sys/kernel"
            if not os.path.isdir(out) or creates_files(out):
                self.skipTest("no folder here refuses this user")
        self.assert_one_error_line(self.capture(out), 1, f'cannot write "{out}"',
                                   "Permission denied")

    def test_a_video_in_a_missing_folder(self):
        out = self.path("missing", "capture.mp4")
        self.assert_one_error_line(self.capture(out), 1, f'cannot write "{out}"',
                                   "No such file or directory")

    def test_music_that_is_missing_or_unreadable(self):
        with open(self.path("notes.mp3"), "w") as text:
            text.write("These are liner notes, not music.\n" * 200)
        os.mkfifo(self.path("pipe.mp3"))
        cases = [("missing.mp3", "no such file"),
                 ("notes.mp3", "not an MP3 file"),
                 (self.directory, "is a directory"),
                 ("pipe.mp3", "not a regular file (a named pipe)")]
        for music, reason in cases:
            with self.subTest(music=music):
                result = self.capture(self.path("frames"), music=music)
                self.assert_one_error_line(result, 1, "cannot play", reason,
                                           "name a readable MP3 file with --music")
                self.assertNotIn("working directory", result.stderr)
                self.assertFalse(os.path.exists(self.path("frames")))

    def test_the_working_directory_music_by_default(self):
        result = run("--to", "0.5", "frames", cwd=self.directory)
        self.assert_one_error_line(result, 1, '"mavko_boost.mp3"', "no such file",
                                   "working directory", "--music")

    def test_video_without_ffmpeg(self):
        empty = self.path("bin")
        os.mkdir(empty)
        env = dict(os.environ, PATH=empty)
        result = self.capture(self.path("capture.mp4"), env=env)
        self.assert_one_error_line(result, 1, "ffmpeg is not installed", "folder")

    def test_ffmpeg_that_fails(self):
        # Stand-ins on PATH: one that stops reading at once, one that reads every frame.
        cases = [("exit 3", "exit status 3"),
                 ("cat >/dev/null; exit 4", "ffmpeg failed with exit status 4")]
        for script, message in cases:
            with self.subTest(script=script):
                bin_folder = self.path("bin")
                os.makedirs(bin_folder, exist_ok=True)
                stand_in = os.path.join(bin_folder, "ffmpeg")
                with open(stand_in, "w") as text:
                    text.write(f"#!/bin/sh\n{script}\n")
                os.chmod(stand_in, 0o755)
                env = dict(os.environ, PATH=bin_folder + os.pathsep + os.environ["PATH"])
                result = self.capture(self.path("capture.mp4"), env=env)
                self.assert_one_error_line(result, 1, "ffmpeg", message)


@unittest.skipUnless(shutil.which("ffmpeg") and shutil.which("ffprobe"), "needs ffmpeg")
class VideoTest(CaptureTestCase):
    def test_short_video_with_the_music(self):
        for name in ("capture.mp4", "capture.mkv"):
            with self.subTest(name=name):
                out = self.path(name)
                result = run("--width", "64", "--height", "36", "--fps", "4", "--from", "20",
                             "--to", "20.5", "--music", MUSIC, out)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                probe = json.loads(subprocess.run(
                    ["ffprobe", "-v", "error", "-count_frames", "-show_streams", "-of", "json",
                     out], check=True, capture_output=True, text=True).stdout)
                streams = {stream["codec_type"]: stream for stream in probe["streams"]}
                self.assertEqual(sorted(streams), ["audio", "video"])
                video = streams["video"]
                self.assertEqual((video["codec_name"], video["width"], video["height"]),
                                 ("h264", 64, 36))
                self.assertEqual(video["nb_read_frames"], "2")
                self.assertEqual(video["pix_fmt"], "yuv420p")


if __name__ == "__main__":
    unittest.main()
