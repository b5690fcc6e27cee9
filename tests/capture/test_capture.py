"""The capture program from the command line: the files it writes, its errors,
its progress bar, its video, the folder it shares with captures before it, and
how it ends when stopped or when the disk is full."""

import fcntl
import hashlib
import json
import math
import os
import pty
import random
import re
import resource
import select
import shutil
import signal
import stat
import struct
import subprocess
import termios
import time
import unittest
import zlib

from testsupport import (ProgramTestCase, require_programs, require_root, unwritable_folder,
                         run_on_terminal, run_program, temp_folder, wait_until)

CAPTURE = os.environ["VURNTALVEK_CAPTURE"]
MUSIC = os.environ["VURNTALVEK_CAPTURE_MUSIC"]  # 56 s
DESCRIPTION = "vurntalvek-capture.txt"
FRAME = re.compile(r"^frame-\d{6}\.png$")
LEFTOVER = re.compile(r"\.partial-[A-Za-z0-9]{6}$")


def run(*args, cwd=None, env=None, preexec_fn=None):
    return run_program([CAPTURE, *args], timeout=120, cwd=cwd, env=env, preexec_fn=preexec_fn)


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


def frame_names(folder):
    return sorted(name for name in os.listdir(folder) if FRAME.match(name))


def contents(folder):
    """Every file in the folder by name, with its bytes."""
    result = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            result[name] = file.read()
    return result


def tiny(out, *extra, width=64, height=36, fps=4, start="1", end="2", music=MUSIC, scale="1",
         supersample="1"):
    """Arguments for a capture small enough to take a moment: 4 frames by default."""
    return ["--width", str(width), "--height", str(height), "--fps", str(fps), "--from", start,
            "--to", end, "--music", music, "--scale", scale, "--supersample", supersample,
            *extra, out]


def retagged_copy(music, path):
    """The same music with an ID3v1 tag added: other bytes, the same sound."""
    shutil.copyfile(music, path)
    with open(path, "ab") as file:
        file.write(b"TAG" + b"Retagged".ljust(30, b"\0") + bytes(97))
    return path


TONE_LEVEL = 12000


def junk_then_tone(stem, tone_from, seconds, rate=44100):
    """A mono VBR MP3, silent until `tone_from` s and then a 1 kHz tone until
    `seconds`, behind 300 KB of random bytes (the same every time) that a
    reader must skip to find its first frame. Returns its path."""
    tone = [round(TONE_LEVEL * math.sin(2 * math.pi * 1000 * i / rate))
            for i in range((seconds - tone_from) * rate)]
    with open(stem + ".raw", "wb") as raw:
        raw.write(bytes(2 * tone_from * rate) + struct.pack(f"<{len(tone)}h", *tone))
    # sox's -C: a negative number asks LAME for VBR at that quality.
    run_program(["sox", "-t", "raw", "-r", str(rate), "-e", "signed", "-b", "16", "-c", "1",
                 stem + ".raw", "-C", "-4.2", stem + ".clean.mp3"], timeout=60, check=True)
    with open(stem + ".clean.mp3", "rb") as clean, open(stem + ".mp3", "wb") as music:
        music.write(random.Random(4).randbytes(300 * 1024) + clean.read())
    return stem + ".mp3"


def stand_in_ffmpeg(folder, script):
    """An environment whose PATH finds a shell script named ffmpeg in `folder` first."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "ffmpeg")
    with open(path, "w") as text:
        text.write(f"#!/bin/sh\n{script}\n")
    os.chmod(path, 0o755)
    return dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])


class CaptureTestCase(ProgramTestCase):
    program = "vurntalvek-capture"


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
                self.assertEqual(names, [f"frame-{k:06d}.png" for k in range(frames)]
                                 + [DESCRIPTION])
                names.remove(DESCRIPTION)
                for name in names:
                    self.assertEqual(read_png(os.path.join(out, name)), (width, height))

    def test_progress_bar_on_a_terminal_only(self):
        # A shard counts only its own frames.
        for extra, total in (([], 4), (["--shard", "2/3"], 1), (["--shard", "3/3"], 2)):
            with self.subTest(extra=extra):
                self.assert_progress_bar(extra, total)

    def assert_progress_bar(self, extra, total):
        out = self.path("frames")
        args = [CAPTURE, "--width", "16", "--height", "16", "--fps", "4", "--from", "1",
                "--to", "2", "--music", MUSIC, *extra, out]
        status, stdout, text = run_on_terminal(args, timeout=120)
        self.assertEqual((status, stdout), (0, b""), text)
        self.assertIn(f"0/{total} frames", text)
        self.assertRegex(text, rf"{total}/{total} frames  \d+\.\d\d fps  0:00 left")
        self.assertNotRegex(text, rf"\d+/(?!{total} )\d+ frames")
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
                 (["--from", "86401", "out"],
                  '--from wants at most 86400 seconds (24 hours), not "86401"'),
                 (["--to", "100000.5", "out"], "--to wants at most 86400 seconds (24 hours)"),
                 (["--to", "", "out"], '--to wants seconds', 'not ""'),
                 # An empty value after "=" does not take the next argument instead.
                 (["--to=", "--fps", "4", "out"], '--to wants seconds', 'not ""'),
                 (["--shard", "", "out"], '--shard wants I/N', 'not ""'),
                 (["--music", "", "out"], '--music wants an MP3 file, not ""'),
                 # A name that is not UTF-8, shown byte by byte.
                 (["--music", os.fsdecode(b"\xffsong\\.mp3"), "out"],
                  '--music wants UTF-8 text without NUL bytes, not "\\xffsong\\\\.mp3"'),
                 (["--width=", "out"], '--width wants a whole number', 'not ""'),
                 (["--clear=1", "out"], "--clear takes no value"),
                 (["--clear=", "out"], "--clear takes no value"),
                 (["--check=yes", "out"], "--check takes no value"),
                 (["--from", "2", "--to", "2", "out"], "--to must be later than --from"),
                 (["--fps"], "--fps needs a value"),
                 (["--fps", "4"], "no OUT given"),
                 (["one", "two"], "more than one OUT"),
                 (["--width", "63", "video.mp4"], "even width and height"),
                 (["--clear", "video.mp4"], "--clear is for a folder of PNG files"),
                 (["--scale", "0", "out"], "--scale wants a number from 0.1 to 1"),
                 (["--scale", "auto", "out"], "--scale wants a number from 0.1 to 1"),
                 (["--supersample", "0", "out"], "--supersample wants a whole number from 1 to 4"),
                 (["--supersample", "5", "out"], "--supersample wants a whole number from 1 to 4"),
                 (["--supersample", "2.5", "out"], "--supersample wants a whole number"),
                 (["--width", "2731", "--supersample", "3", "out"],
                  "--supersample 3 draws at 8193x2160, over the 8192 pixels a side"),
                 (["--shard", "0/4", "out"], '--shard wants I/N, part I of N'),
                 (["--shard", "5/4", "out"], '--shard wants I/N, part I of N (1 <= I <= N'),
                 (["--shard", "1/0", "out"], '--shard wants I/N'),
                 (["--shard", "3", "out"], '--shard wants I/N, part I of N (1 <= I <= N '
                  '<= 100000), not "3"'),
                 (["--shard", "1/4x", "out"], '--shard wants I/N'),
                 (["--shard", "-1/4", "out"], '--shard wants I/N'),
                 (["--shard", "1/100001", "out"], '--shard wants I/N'),
                 (["--shard", "1/2", "video.mkv"],
                  "--shard is for a folder of PNG files", "then make the video with --join"),
                 (["--join", "frames", "out"], "--join makes a video: OUT must end in .mp4"),
                 (["--join", "frames", "--shard", "1/2", "video.mp4"],
                  "--join takes the frames of every shard; give it no --shard"),
                 (["--join", "", "video.mp4"], "--join wants a folder of frames")]
        for args, *messages in cases:
            with self.subTest(args=args):
                result = run(*args, cwd=self.directory)
                self.assert_one_error_line(result, 2, *messages, "--help")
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
        self.assertIn("--check", result.stdout)


def files_in(folder):
    """Every path below the folder, with the bytes of each file."""
    found = {}
    for parent, folders, names in os.walk(folder):
        for name in folders:
            found[os.path.relpath(os.path.join(parent, name), folder)] = None
        for name in names:
            path = os.path.join(parent, name)
            with open(path, "rb") as file:
                found[os.path.relpath(path, folder)] = file.read()
    return found


class CheckTest(CaptureTestCase):
    """--check refuses what the capture or join would refuse, in the same line
    with the same status, and otherwise ends at once; it writes nothing and
    needs no display."""

    def setUp(self):
        super().setUp()
        self.locked = unwritable_folder(self, self.path("locked"))
        os.mkdir(self.path("folder.mp4"))
        open(self.path("taken"), "w").close()
        for name, end in (("same", "2"), ("other", "1.5")):
            result = run(*tiny(self.path(name), end=end))
            self.assertEqual(result.returncode, 0, result.stderr)
        # ffmpeg is not on their PATH: only a video that gets as far as starting it says so.
        os.mkdir(self.path("bin"))
        self.env = dict(os.environ, PATH=self.path("bin"))
        self.headless = {name: value for name, value in self.env.items() if name != "DISPLAY"}

    def check(self, *args):
        """The check's result, after asserting that it left every file as it was."""
        before = files_in(self.directory)
        result = run("--check", *args, env=self.headless)
        self.assertEqual(files_in(self.directory), before)
        return result

    def test_what_the_capture_refuses(self):
        missing = self.path("missing.mp3")
        video = self.path("capture.mp4")
        cases = [(tiny(self.path("folder.mp4")), 1, "is a folder; give a video file name"),
                 (tiny(self.path("missing", "capture.mp4")), 1, "No such file or directory"),
                 (tiny(self.path("locked", "capture.mp4")), 1, self.locked),
                 (tiny(self.path("taken", "capture.mp4")), 1, "Not a directory"),
                 (tiny(video), 1, "ffmpeg is not installed"),
                 (tiny(self.path("taken")), 1, "is a file, not a folder"),
                 (tiny(self.path("locked", "frames")), 1, self.locked),
                 (tiny(self.path("locked")), 1, self.locked),
                 (tiny(self.path("other")), 1, "belongs to another capture"),
                 (tiny(video, music=missing), 1, f'cannot play "{missing}"'),
                 (tiny(video, end="60"), 2, "--to is past the end of the music"),
                 (tiny(video, start="56", end="57"), 2,
                  "--from is at or past the end of the music"),
                 (tiny(video, start="1", end="1.1", fps=5), 2, "no frame falls between"),
                 (tiny(video, "--join", self.path("other")), 1, "holds another capture"),
                 (tiny(video, "--join", self.path("locked")), 1, "holds no capture"),
                 (tiny(video, width=63), 2, "even width and height")]
        for args, status, message in cases:
            with self.subTest(args=args):
                capture = run(*args, cwd=self.directory, env=self.env)
                self.assert_one_error_line(capture, status, message)
                check = self.check(*args)
                self.assertEqual((check.returncode, check.stdout, check.stderr),
                                 (capture.returncode, capture.stdout, capture.stderr))

    def test_what_the_capture_takes(self):
        # With ffmpeg on PATH again.
        self.headless["PATH"] = os.environ["PATH"]
        cases = [tiny(self.path("capture.mkv")),
                 tiny(self.path("new")),
                 tiny(self.path("same")),
                 tiny(self.path("other"), "--clear"),
                 tiny(self.path("other"), "--shard", "2/3", end="1.5"),
                 tiny(self.path("capture.mp4"), "--join", self.path("same"))]
        for args in cases:
            with self.subTest(args=args):
                result = self.check(*args)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))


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
        reason = unwritable_folder(self, out)
        self.assert_one_error_line(self.capture(out), 1, f'cannot write "{out}"', reason)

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
        for older in (None, b"an older video"):
            with self.subTest(older=older):
                out = self.path("videos", "capture.mp4")
                os.makedirs(self.path("videos"), exist_ok=True)
                if older:
                    with open(out, "wb") as file:
                        file.write(older)
                result = self.capture(out, env=env)
                self.assert_one_error_line(result, 1, "ffmpeg is not installed", "folder")
                self.assertEqual(contents(self.path("videos")),
                                 {"capture.mp4": older} if older else {})

    def test_a_folder_named_like_a_video(self):
        out = self.path("capture.mp4")
        os.mkdir(out)
        self.assert_one_error_line(self.capture(out), 1, f'"{out}" is a folder')
        self.assertEqual(os.listdir(self.directory), ["capture.mp4"])

    def test_ffmpeg_that_fails(self):
        # Stand-ins on PATH: one that stops reading at once, one that reads every frame.
        cases = [("exit 3", "stopped taking frames and ended with exit status 3"),
                 ("cat >/dev/null; echo 'first' >&2; echo 'the reason' >&2; exit 4",
                  'ffmpeg failed with exit status 4 ("the reason")')]
        for script, message in cases:
            with self.subTest(script=script):
                env = stand_in_ffmpeg(self.path("bin"), script)
                result = self.capture(self.path("capture.mp4"), env=env)
                self.assert_one_error_line(result, 1, "ffmpeg", message,
                                           "nothing was written to")
                self.assertFalse(os.path.exists(self.path("capture.mp4")))


class VideoTest(CaptureTestCase):
    def setUp(self):
        super().setUp()
        require_programs(self, "ffmpeg", "ffprobe")

    def test_short_video_with_the_music(self):
        for name in ("capture.mp4", "capture.mkv"):
            with self.subTest(name=name):
                out = self.path(name)
                result = run("--width", "64", "--height", "36", "--fps", "4", "--from", "20",
                             "--to", "20.5", "--music", MUSIC, out)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                probe = json.loads(run_program(
                    ["ffprobe", "-v", "error", "-count_frames", "-show_streams", "-of", "json",
                     out], timeout=60, check=True).stdout)
                streams = {stream["codec_type"]: stream for stream in probe["streams"]}
                self.assertEqual(sorted(streams), ["audio", "video"])
                video = streams["video"]
                self.assertEqual((video["codec_name"], video["width"], video["height"]),
                                 ("h264", 64, 36))
                self.assertEqual(video["nb_read_frames"], "2")
                self.assertEqual(video["pix_fmt"], "yuv420p")

    def test_the_sound_is_the_music_as_the_demo_plays_it(self):
        # Silence, then a tone from 10 s, in a VBR file behind junk that a reader
        # must skip: the video's sound starts with the tone where the picture is
        # at 10 s, and lasts exactly as long as the picture.
        require_programs(self, "sox")
        music = junk_then_tone(self.path("tone"), tone_from=10, seconds=12)
        fps = 10
        # (--from, --to, where the tone starts in the video)
        for start, end, onset in (("9", "11", 1.0), ("0", "12", 10.0)):
            with self.subTest(start=start, end=end):
                out = self.path(f"from-{start}.mp4")
                result = run("--width", "64", "--height", "36", "--fps", str(fps), "--from",
                             start, "--to", end, "--music", music, out)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                video, audio = self.streams(out)
                rate = int(audio["sample_rate"])
                length = float(end) - float(start)
                self.assertAlmostEqual(float(video["duration"]), length, delta=0.5 / fps)
                self.assertAlmostEqual(float(audio["duration"]), float(video["duration"]),
                                       delta=1024 / rate)
                samples = self.mono_samples(out)
                loud = next((i for i, sample in enumerate(samples)
                             if abs(sample) > TONE_LEVEL // 4), None)
                self.assertIsNotNone(loud, "the video's sound holds no tone")
                heard = float(audio["start_time"]) + loud / rate - float(video["start_time"])
                self.assertAlmostEqual(heard, onset, delta=1 / fps)

    def streams(self, out):
        """The video and audio streams of OUT as ffprobe sees them."""
        probe = json.loads(run_program(
            ["ffprobe", "-v", "error", "-show_streams", "-of", "json", out], timeout=60,
            check=True).stdout)
        streams = {stream["codec_type"]: stream for stream in probe["streams"]}
        self.assertEqual(sorted(streams), ["audio", "video"])
        return streams["video"], streams["audio"]

    def mono_samples(self, out):
        """OUT's sound decoded by ffmpeg, mixed to one channel of 16-bit samples
        at its own rate."""
        decoded = subprocess.run(["ffmpeg", "-v", "error", "-i", out, "-map", "0:a", "-f",
                                  "s16le", "-ac", "1", "-"], capture_output=True, timeout=60,
                                 check=True)
        return struct.unpack(f"<{len(decoded.stdout) // 2}h", decoded.stdout)


class FolderTest(CaptureTestCase):
    """A folder of frames belongs to one capture: another is refused, or with
    --clear replaces it; the same capture, in any number of processes, is welcome."""

    def capture(self, out, *extra, **options):
        return run(*tiny(out, *extra, **options))

    def assert_done(self, result):
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    def earlier(self, name):
        """A folder holding a finished capture of the default tiny options."""
        out = self.path(name)
        self.assert_done(self.capture(out))
        return out

    def assert_frames(self, out, count, width=64, height=36):
        self.assertEqual(frame_names(out), [f"frame-{k:06d}.png" for k in range(count)])
        for name in frame_names(out):
            self.assertEqual(read_png(os.path.join(out, name)), (width, height))

    def test_another_capture_is_refused_and_replaced_with_clear(self):
        other_music = retagged_copy(MUSIC, self.path("retagged.mp3"))
        # (what differs, options, frames it makes, how the refusal names the difference)
        cases = [("shorter", {"end": "1.5"}, 2, "to 2.000 s there, 1.500 s here"),
                 ("later", {"start": "1.25"}, 3, "from 1.000 s there, 1.250 s here"),
                 ("smaller", {"width": 32}, 4, "size 64x36 there, 32x36 here"),
                 ("slower", {"fps": 2}, 2, "fps 4 there, 2 here"),
                 ("scaled", {"scale": "0.5"}, 4, "scale 1 there, 0.5 here"),
                 ("supersampled", {"supersample": "2"}, 4, "supersample 1 there, 2 here"),
                 ("retagged music", {"music": other_music}, 4, "music 1")]
        earlier = self.earlier("earlier")
        before = contents(earlier)
        for what, options, count, difference in cases:
            with self.subTest(what):
                out = self.path(what)
                shutil.copytree(earlier, out)
                self.assert_one_error_line(self.capture(out, **options), 1,
                                           f'"{out}" belongs to another capture', difference,
                                           "give --clear")
                self.assertEqual(contents(out), before)

                self.assert_done(self.capture(out, "--clear", **options))
                self.assert_frames(out, count, width=options.get("width", 64))
                self.assertEqual(sorted(os.listdir(out)), frame_names(out) + [DESCRIPTION])
                # The folder is now the new capture's: it comes again without --clear.
                self.assert_done(self.capture(out, **options))
                self.assert_frames(out, count, width=options.get("width", 64))

    def test_the_same_capture_again_keeps_the_folder(self):
        out = self.earlier("frames")
        with open(os.path.join(out, "notes.txt"), "w") as notes:
            notes.write("kept\n")
        before = contents(out)
        # The music is known by its bytes, not by where it lies.
        moved = self.path("moved.mp3")
        shutil.copyfile(MUSIC, moved)
        for extra in ([], ["--clear"]):
            with self.subTest(extra=extra):
                self.assert_done(self.capture(out, *extra, music=moved))
                self.assertEqual(contents(out), before)

    def test_frames_of_an_unknown_capture(self):
        # As a capture from before descriptions, or a SIGKILL during --clear, leaves them.
        out = self.path("frames")
        os.mkdir(out)
        names = [f"frame-{k:06d}.png" for k in range(6)] + ["frame-000006.png.partial-Ab12Cd"]
        for name in names + ["notes.txt"]:
            with open(os.path.join(out, name), "wb") as file:
                file.write(b"not ours")
        before = contents(out)
        self.assert_one_error_line(self.capture(out), 1,
                                   f'"{out}" holds frames of an unknown capture', "give --clear")
        self.assertEqual(contents(out), before)

        self.assert_done(self.capture(out, "--clear"))
        self.assert_frames(out, 4)
        self.assertEqual(sorted(os.listdir(out)), frame_names(out) + ["notes.txt", DESCRIPTION])
        self.assertEqual(contents(out)["notes.txt"], b"not ours")

    def test_a_capture_whose_folder_is_taken_over_stops(self):
        # A long capture still running when another is given its folder and --clear.
        out = self.path("frames")
        first = OnTerminal(["--width", "320", "--height", "180", "--fps", "4", "--from", "11",
                            "--to", "26", "--music", MUSIC, out])
        self.addCleanup(first.close)
        first.wait_for_frames(2, 60)
        self.assert_done(self.capture(out, "--clear"))
        status, lines = first.finish()
        self.assertEqual(status, 1, lines)
        # It may look while the other is between removing the description and writing its own.
        self.assertRegex(lines[-1], rf'another capture took "{re.escape(out)}" over '
                         r'\((size 64x36 there, 320x180 here|it removed the description)\); '
                         r'this one stopped')
        self.assert_frames(out, 4)
        self.assertEqual(sorted(os.listdir(out)), frame_names(out) + [DESCRIPTION])

    def test_processes_of_one_capture_share_a_new_folder(self):
        out = self.path("frames")
        processes = [subprocess.Popen([CAPTURE, *tiny(out)], stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True) for _ in range(3)]
        for process in processes:
            stdout, stderr = process.communicate(timeout=120)
            self.assertEqual((process.returncode, stdout, stderr), (0, "", ""))
        self.assert_frames(out, 4)
        self.assertEqual(sorted(os.listdir(out)), frame_names(out) + [DESCRIPTION])

    def test_of_two_captures_started_together_one_has_the_folder(self):
        out = self.path("frames")
        sizes = [(64, 36), (32, 18)]
        processes = [subprocess.Popen([CAPTURE, *tiny(out, width=width, height=height)],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                     for width, height in sizes]
        results = [process.communicate(timeout=120) for process in processes]
        statuses = [process.returncode for process in processes]
        self.assertEqual(sorted(statuses), [0, 1], results)
        winner = sizes[statuses.index(0)]
        self.assertIn("belongs to another capture", results[statuses.index(1)][1])
        self.assert_frames(out, 4, *winner)


class ShardTest(CaptureTestCase):
    """Shards of one capture, in one shared folder, make the capture's files."""

    def run_shards(self, out, shards, **options):
        """Runs every shard of the capture at once into `out`."""
        processes = [subprocess.Popen([CAPTURE, *tiny(out, "--shard", f"{i}/{shards}",
                                                      **options)],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                     for i in range(1, shards + 1)]
        for process in processes:
            stdout, stderr = process.communicate(timeout=120)
            self.assertEqual((process.returncode, stdout, stderr), (0, "", ""))

    def test_shards_together_make_the_files_of_one_capture(self):
        # (options, frames, shards): across the lattice's second row, which runs 4 s
        # ahead; one shard per frame from the lattice's first row on; more shards
        # than frames.
        cases = [({"start": "52.5", "end": "55.5", "fps": 2}, 6, 4),
                 ({"start": "47", "end": "54", "fps": 1}, 7, 7),
                 ({"start": "1", "end": "2", "fps": 3, "supersample": "2"}, 3, 5)]
        for options, frames, shards in cases:
            with self.subTest(options=options, shards=shards):
                whole = self.path(f"whole-{shards}")
                result = run(*tiny(whole, **options))
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(len(frame_names(whole)), frames)
                shared = self.path(f"shards-{shards}")
                self.run_shards(shared, shards, **options)
                self.assertEqual(contents(shared), contents(whole))

    def test_a_shard_writes_its_own_frames_under_their_numbers_in_the_capture(self):
        # 6 frames in 4 shards: 0, 1 and 2, 3, and 4 and 5.
        for shard, numbers in (("1/4", [0]), ("2/4", [1, 2]), ("4/4", [4, 5])):
            with self.subTest(shard=shard):
                out = self.path(f"shard-{shard[0]}")
                result = run(*tiny(out, "--shard", shard, start="52.5", end="55.5", fps=2))
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                self.assertEqual(frame_names(out), [f"frame-{k:06d}.png" for k in numbers])


class UnchangedFramesTest(CaptureTestCase):
    """The frames are those the capture drew before the demo's clock came to
    follow the music as heard, byte for byte: from 51.5 s at 2 fps and
    64x36, over the cut to the tunnel's second row and into the lattice's
    second, 4 s ahead; drawn whole and as shards, which start at their first
    frame as if played there."""

    BEFORE = ["7891b1c424ea28d0b006530b6340745f3e16e3f11f1e539af7fafa9862278e95",
              "c0b2dd3bc10126abfd7f9117383d3145abf676ddd04449d422b2f0b568ecfe8e",
              "3e177e255840d6125e81901d92437ffe0d2e8f04eb54a7a30871e1afbfb09d01",
              "87a2389e930364ae9d769ea7aebf9f973b302546413959305528596c637bd90f",
              "5fe1f50a0ac22c0e942a698b5fa84f9b57afb850df7344d5d5c9051449dd1409",
              "976a262af199bc28a47e576d8306f76b48d02a38cb851d64c196e7d3cd1a734e",
              "f743c745522e24956065283a0cc7e546cc7e127ec1fb39f7c7fdcc29996e0a63",
              "178452030295bdb710872d5b6f28f199e14eff66bc552cfc5c1ed1c210147db0"]

    def hashes(self, out):
        names = frame_names(out)
        result = []
        for name in names:
            with open(os.path.join(out, name), "rb") as frame:
                result.append(hashlib.sha256(frame.read()).hexdigest())
        return result

    def test_the_frames_are_as_before_whole_and_in_shards(self):
        for shard in (None, "2/3", "3/3"):
            with self.subTest(shard=shard):
                out = self.path(f"unchanged-{shard or 'whole'}".replace("/", "-"))
                extra = ["--shard", shard] if shard else []
                result = run(*tiny(out, *extra, start="51.5", end="55.5", fps=2))
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                numbers = [int(name[6:12]) for name in frame_names(out)]
                self.assertEqual(self.hashes(out), [self.BEFORE[k] for k in numbers])
                self.assertEqual(len(numbers), 8 if shard is None else 3)

    # From 1 s at 4 fps: black as the fade in begins, rising, and risen at 2 s.
    FADE_IN = ["cf37ea53b41f8e63b1df3e6d4e06d31e5582d3e04372f9b340e670570f16f239",
               "5682a3401d534184bbcdd2be73869d0a1fceeec2f917d50f93fbb40cb7ed08d1",
               "81a97e58fc84f47e0a08e21a449e0f0f0632fb29862164974a82b056465a0e55",
               "e59b1e7cd8566dc3311e009ca96f7fcf101713589d7736404b70f48b0582675f",
               "90aa8420c43343dd4f67ff271876d1a73ec62a91430980c30e51e2dbf7183b6b",
               "50e85014f2c1462503d04845111aa6ff613296b080d2785d92a9c2f6148957a1"]

    def test_the_fade_in_is_as_before(self):
        """The frames the tunnel drew when its stage wrote the fade's times
        itself, before they came from the timeline."""
        out = self.path("unchanged-fade-in")
        result = run(*tiny(out, start="1", end="2.5"))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(self.hashes(out), self.FADE_IN)


class JoinTest(CaptureTestCase):
    """--join makes the video of the frames that shards left in a folder."""

    def setUp(self):
        super().setUp()
        require_programs(self, "ffmpeg", "ffprobe")

    OPTIONS = {"start": "52.5", "end": "55.5", "fps": 2, "supersample": "2"}

    def frames(self):
        out = self.path("frames")
        for shard in ("1/2", "2/2"):
            result = run(*tiny(out, "--shard", shard, **self.OPTIONS))
            self.assertEqual((result.returncode, result.stderr), (0, ""))
        return out

    def test_the_same_video_as_one_capture(self):
        frames = self.frames()
        for name in ("capture.mp4", "capture.mkv"):
            with self.subTest(name=name):
                joined = self.path("joined-" + name)
                result = run(*tiny(joined, "--join", frames, **self.OPTIONS))
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                direct = self.path("direct-" + name)
                result = run(*tiny(direct, **self.OPTIONS))
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                with open(joined, "rb") as first, open(direct, "rb") as second:
                    self.assertTrue(first.read() == second.read(), "the videos differ")

    def test_frames_that_do_not_make_this_video(self):
        frames = self.frames()
        no_description = self.path("undescribed")
        shutil.copytree(frames, no_description)
        os.remove(os.path.join(no_description, DESCRIPTION))
        gap = self.path("gap")
        shutil.copytree(frames, gap)
        os.remove(os.path.join(gap, "frame-000003.png"))
        broken = self.path("broken")
        shutil.copytree(frames, broken)
        with open(os.path.join(broken, "frame-000002.png"), "r+b") as file:
            file.truncate(40)
        # (folder, options, status, what the line says)
        cases = [(frames, {"fps": 4}, 1,
                  f'"{frames}" holds another capture (fps 2 there, 4 here); give the options'),
                 (frames, {"supersample": "1"}, 1, "(supersample 2 there, 1 here)"),
                 (self.path("missing"), {}, 1, f'cannot read "{self.path("missing")}": No such'),
                 (no_description, {}, 1, f'"{no_description}" holds no capture (no {DESCRIPTION})'),
                 (gap, {}, 1, f'"{gap}" lacks frame-000003.png of this capture; render the shard'),
                 (broken, {}, 1, f'cannot read "{broken}/frame-000002.png"'),
                 (frames, {"end": "60"}, 2, "--to is past the end of the music")]
        os.mkdir(self.path("videos"))
        video = self.path("videos", "capture.mp4")
        with open(video, "wb") as file:
            file.write(b"an older video")
        for folder, changes, status, message in cases:
            with self.subTest(folder=os.path.basename(folder), changes=changes):
                result = run(*tiny(video, "--join", folder, **dict(self.OPTIONS, **changes)))
                self.assert_one_error_line(result, status, message)
                self.assertEqual(contents(self.path("videos")), {"capture.mp4": b"an older video"})


class FolderEntryTest(CaptureTestCase):
    """What stands in a frame folder under a capture's names may be no file at
    all: a named pipe would hold the program forever and a device would never
    end. Each is refused at once in one line, and nothing is touched."""

    def setUp(self):
        super().setUp()
        require_programs(self, "ffmpeg")

    def test_entries_that_are_no_regular_file(self):
        def pipe(path):
            os.mkfifo(path)

        def endless(path):
            os.symlink("/dev/zero", path)

        def huge(path):
            with open(path, "wb") as file:
                file.truncate(1 << 30)

        frame = "frame-000002.png"
        # (capture or join, the entry's name, how it is made, what the line says)
        cases = [("capture", DESCRIPTION, pipe, "is a named pipe, not a capture's description"),
                 ("capture", DESCRIPTION, endless, "is a device, not a capture's description"),
                 ("capture", DESCRIPTION, huge, "is too large to be a capture's description"),
                 ("join", DESCRIPTION, pipe, "is a named pipe, not a capture's description"),
                 ("join", DESCRIPTION, endless, "is a device, not a capture's description"),
                 ("join", frame, pipe, f"{frame}\": not a regular file (a named pipe)"),
                 ("join", frame, endless, f"{frame}\": not a regular file (a device)")]
        reference = self.path("reference")
        result = run(*tiny(reference))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        for number, (how, name, make, message) in enumerate(cases):
            with self.subTest(how=how, name=name, entry=make.__name__):
                folder = self.path(f"frames-{number}")
                shutil.copytree(reference, folder)
                os.remove(os.path.join(folder, name))
                make(os.path.join(folder, name))
                video = self.path(f"capture-{number}.mp4")
                args = tiny(video, "--join", folder) if how == "join" else tiny(folder)
                started = time.monotonic()
                result = run_program([CAPTURE, *args], timeout=30)
                self.assertLess(time.monotonic() - started, 10)
                self.assert_one_error_line(result, 1, f'{folder}/{name}"', message)
                self.assertFalse(os.path.exists(video))
                self.assertEqual(sorted(os.listdir(folder)), sorted(os.listdir(reference)))


def controlling_terminal():
    """In the child: a session of its own, with the terminal on its stderr as
    its controlling terminal, so Ctrl+C typed there reaches its process group."""
    os.setsid()
    fcntl.ioctl(2, termios.TIOCSCTTY, 0)


def children(pid):
    """The processes `pid` started that have not been reaped."""
    with open(f"/proc/{pid}/task/{pid}/children") as listed:
        return [int(child) for child in listed.read().split()]


def running(pid):
    """True while the process exists and has not ended (a zombie has)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


class OnTerminal:
    """The capture run on a terminal of its own, as a person runs it."""

    def __init__(self, args, controlling=True):
        """Without `controlling`, its end sends no SIGHUP to what it started."""
        self.controller, terminal = pty.openpty()
        self.process = subprocess.Popen([CAPTURE, *args], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=terminal,
                                        preexec_fn=controlling_terminal if controlling
                                        else os.setsid)
        os.close(terminal)
        self.shown = b""

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)
        os.close(self.controller)

    def read(self, timeout):
        """Adds what the terminal shows next; False once it has closed."""
        ready, _, _ = select.select([self.controller], [], [], timeout)
        if not ready:
            raise AssertionError(f"nothing on the terminal for {timeout} s: {self.shown!r}")
        try:
            chunk = os.read(self.controller, 4096)
        except OSError:  # the terminal's other end has closed
            return False
        self.shown += chunk
        return bool(chunk)

    def wait_for_frames(self, done, total, timeout=60):
        """Waits until the progress bar shows at least `done` frames."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            counts = re.findall(rb"(\d+)/%d frames" % total, self.shown)
            if counts and int(counts[-1]) >= done:
                return
            if not self.read(deadline - time.monotonic()):
                break
        raise AssertionError(f"the bar did not reach {done} frames: {self.shown!r}")

    def children(self):
        return children(self.process.pid)

    def finish(self, timeout=60):
        """The exit status and the lines left on the screen."""
        deadline = time.monotonic() + timeout
        while self.read(max(deadline - time.monotonic(), 0)):
            pass
        status = self.process.wait(timeout=max(deadline - time.monotonic(), 1))
        text = self.shown.decode().replace("\r\n", "\n")
        lines = [line.rsplit("\r", 1)[-1].rstrip() for line in text.split("\n")]
        return status, [line for line in lines if line]


# A capture that takes a few seconds, so a signal can come partway.
SLOW = ["--width", "320", "--height", "180", "--fps", "4", "--from", "11", "--to", "14",
        "--music", MUSIC]
SLOW_FRAMES = 12


class StopTest(CaptureTestCase):
    """SIGINT, SIGTERM and Ctrl+C stop a capture with nothing incomplete left
    under a final name; SIGKILL leaves at most a temporary file."""

    @classmethod
    def setUpClass(cls):
        cls.reference = temp_folder("vurntalvek-capture-reference-", cls.addClassCleanup)
        result = run(*SLOW, os.path.join(cls.reference, "frames"))
        assert result.returncode == 0, result.stderr

    def start(self, out, controlling=True):
        capture = OnTerminal([*SLOW, out], controlling)
        self.addCleanup(capture.close)
        capture.wait_for_frames(2, SLOW_FRAMES)
        return capture

    def out_in(self, case, kind, older):
        """OUT for `kind` in a folder of the case's own, holding what an earlier
        run left there when `older`."""
        parent = self.path(case)
        os.mkdir(parent)
        if kind == "png":
            out = os.path.join(parent, "frames")
            if older:
                shutil.copytree(os.path.join(self.reference, "frames"), out)
            return out, out
        out = os.path.join(parent, "capture.mp4")
        if older:
            with open(out, "wb") as file:
                file.write(b"an older video")
        return out, parent

    def test_a_stop_signal_ends_the_capture_with_one_line(self):
        # (output, how the signal comes, whether OUT holds an earlier run's output)
        cases = [("png", "Ctrl+C", False), ("png", "SIGTERM", True), ("png", "SIGINT", True),
                 ("video", "Ctrl+C", True), ("video", "SIGTERM", True), ("video", "SIGINT", False)]
        require_programs(self, "ffmpeg")
        for kind, how, older in cases:
            with self.subTest(kind=kind, how=how, older=older):
                out, folder = self.out_in(f"{kind}-{how}", kind, older)
                before = contents(folder) if os.path.isdir(folder) else {}
                capture = self.start(out)
                ffmpeg = capture.children()
                self.assertEqual(len(ffmpeg), 1 if kind == "video" else 0)
                if how == "Ctrl+C":
                    os.write(capture.controller, b"\x03")
                    number = signal.SIGINT
                else:
                    number = getattr(signal, how)
                    capture.process.send_signal(number)
                status, lines = capture.finish()

                self.assertEqual(status, -number, lines)
                self.assertTrue(all(line.startswith("[") for line in lines[:-1]), lines)
                match = re.fullmatch(rf"vurntalvek-capture: stopped by {number.name} after "
                                     rf"(\d+) of {SLOW_FRAMES} frames; (.*)\.", lines[-1])
                self.assertTrue(match, lines)
                done = int(match.group(1))
                self.assertTrue(2 <= done < SLOW_FRAMES, lines)
                # ffmpeg was stopped and waited for, not left to finish a video.
                self.assertFalse([pid for pid in ffmpeg if running(pid)])
                self.assertFalse([name for name in os.listdir(folder) if LEFTOVER.search(name)])
                if kind == "video":
                    self.assertEqual(match.group(2), f'nothing was written to "{out}"')
                    self.assertEqual(contents(folder), before)
                elif older:
                    self.assertEqual(match.group(2),
                                     f'the {done} whole frames written are kept in "{out}"')
                    self.assertEqual(contents(folder), before)
                else:
                    self.assertEqual(frame_names(out),
                                     [f"frame-{k:06d}.png" for k in range(done)])
                    for name in frame_names(out):
                        self.assertEqual(read_png(os.path.join(out, name)), (320, 180))

    def test_sigkill_leaves_at_most_a_temporary_file(self):
        require_programs(self, "ffmpeg")
        for kind in ("png", "video"):
            with self.subTest(kind=kind):
                out, folder = self.out_in(f"{kind}-killed", kind, True)
                before = contents(folder)
                # As when the system kills it: the terminal stays, ffmpeg goes on.
                capture = self.start(out, controlling=False)
                ffmpeg = capture.children()
                capture.process.send_signal(signal.SIGKILL)
                status, _ = capture.finish()
                self.assertEqual(status, -signal.SIGKILL)
                # ffmpeg, left alone, ends on its own; wait so its file is complete.
                wait_until(60, lambda: not any(running(pid) for pid in ffmpeg))
                self.assertFalse([pid for pid in ffmpeg if running(pid)])
                after = contents(folder)
                for name in set(after) - set(before):
                    self.assertTrue(LEFTOVER.search(name), name)
                    self.assertIn(name.split(".partial-")[0], before)
                self.assertEqual({name: after[name] for name in before}, before)
                if kind == "png":
                    # A leftover does not keep the same capture from coming again.
                    self.assertEqual(run(*SLOW, out).returncode, 0)


class MemoryTest(CaptureTestCase):
    def test_memory_that_runs_out_is_said_in_one_line(self):
        def limit_memory():
            resource.setrlimit(resource.RLIMIT_AS, (1_600_000_000, 1_600_000_000))

        out = self.path("frames")
        # Mesa's software renderer starts a thread (and so a malloc arena) a
        # core: with two, as on a small machine, the memory runs out while
        # drawing whatever the cores, not already while the music is opened.
        env = dict(os.environ, LP_NUM_THREADS="2")
        # The lattice, which draws such a frame in seconds, not the tunnel's minute.
        result = run("--width", "8192", "--height", "8192", "--fps", "1", "--from", "30",
                     "--to", "31", "--music", MUSIC, out, env=env, preexec_fn=limit_memory)
        self.assert_one_error_line(result, 1, "ran out of memory",
                                   "give a smaller --width, --height or --supersample")
        self.assertEqual(os.listdir(out), [DESCRIPTION])


F_GETPIPE_SZ = 1032  # from linux/fcntl.h; Python's fcntl lacks it before 3.10


def pipe_is_full(pid):
    """True when the pipe on the standard input of process `pid` holds all it
    can, so whoever writes to it must wait."""
    reader = os.open(f"/proc/{pid}/fd/0", os.O_RDONLY | os.O_NONBLOCK)
    try:
        # Between its fork and its exec the child still has the capture's stdin.
        if not stat.S_ISFIFO(os.fstat(reader).st_mode):
            return False
        held = struct.unpack("i", fcntl.ioctl(reader, termios.FIONREAD, b"\0" * 4))[0]
        return held > 0 and held == fcntl.fcntl(reader, F_GETPIPE_SZ)
    finally:
        os.close(reader)


class StalledFfmpegTest(CaptureTestCase):
    """An ffmpeg that takes no more frames, as one writing to a hung disk, does
    not keep a stop signal from ending the capture."""

    def start_stalled(self, out, env):
        """The capture, once it waits on a full pipe to the stand-in; and the stand-in."""
        process = subprocess.Popen([CAPTURE, *SLOW, out], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   env=env)

        def end():
            if process.poll() is None:
                process.kill()
            process.communicate(timeout=30)

        self.addCleanup(end)
        found = []

        def started():
            found[:] = children(process.pid)
            return bool(found)

        self.assertTrue(wait_until(60, started), "the capture started no ffmpeg")
        ffmpeg = found[0]
        self.addCleanup(lambda: running(ffmpeg) and os.kill(ffmpeg, signal.SIGKILL))
        self.assertTrue(wait_until(60, lambda: pipe_is_full(ffmpeg)),
                        "the capture never filled the pipe to ffmpeg")
        return process, ffmpeg

    def test_a_stop_signal_ends_it_within_5_seconds(self):
        # (what the stand-in does instead of reading, the signal sent to the capture)
        cases = [("exec sleep 300", signal.SIGINT),
                 ("exec sleep 300", signal.SIGTERM),
                 ("trap '' TERM; exec sleep 300", signal.SIGINT),
                 ("trap '' TERM; exec sleep 300", signal.SIGTERM)]
        for number, (script, sent) in enumerate(cases):
            with self.subTest(script=script, signal=sent.name):
                env = stand_in_ffmpeg(self.path(f"bin-{number}"), script)
                folder = self.path(f"out-{number}")
                os.mkdir(folder)
                out = os.path.join(folder, "capture.mp4")
                process, ffmpeg = self.start_stalled(out, env)
                start = time.monotonic()
                process.send_signal(sent)
                try:
                    stdout, stderr = process.communicate(timeout=5)
                except subprocess.TimeoutExpired:
                    self.fail(f"the capture still ran 5 s after {sent.name}")
                took = time.monotonic() - start
                self.assertEqual(process.returncode, -sent, f"{stderr} after {took:.2f} s")
                self.assertEqual(stdout, "")
                match = re.fullmatch(rf"vurntalvek-capture: stopped by {sent.name} after (\d+) "
                                     rf"of {SLOW_FRAMES} frames; nothing was written to "
                                     rf'"{re.escape(out)}"\.\n', stderr)
                self.assertTrue(match, stderr)
                self.assertLess(int(match.group(1)), SLOW_FRAMES)
                self.assertEqual(os.listdir(folder), [])
                self.assertFalse(running(ffmpeg), "the stand-in ffmpeg still runs")


class FullDiskTest(CaptureTestCase):
    """A disk that fills partway: the system's reason in one line, no cut-off
    file under a final name, and an older file left as it was."""

    def setUp(self):
        super().setUp()
        require_root(self, "mount a small tmpfs that fills")
        require_programs(self, "ffmpeg")

    def mount_tmpfs(self, name, size):
        disk = self.path(name)
        os.mkdir(disk)
        run_program(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", disk], timeout=30,
                    check=True)
        self.addCleanup(run_program, ["umount", disk], timeout=30, check=True)
        return disk

    def test_a_temporary_folder_without_room_for_the_sound(self):
        # 12 s of stereo sound wait there for ffmpeg: 2 MB.
        disk = self.mount_tmpfs("small-tmp", "64k")
        out = self.path("capture.mp4")
        result = run("--width", "64", "--height", "36", "--fps", "4", "--from", "0", "--to", "12",
                     "--music", MUSIC, out, env=dict(os.environ, TMPDIR=disk))
        self.assert_one_error_line(result, 1, f'cannot keep the sound for ffmpeg in "{disk}": '
                                   "No space left on device; make room there or set TMPDIR")
        self.assertEqual(os.listdir(disk), [])
        self.assertEqual(os.listdir(self.directory), ["small-tmp"])

    def test_a_disk_that_fills(self):
        # (OUT, its size and times, the tmpfs size, an older file in the way)
        frames = ["--width", "160", "--height", "90", "--fps", "4", "--from", "11", "--to", "14"]
        video = ["--width", "64", "--height", "36", "--fps", "4", "--from", "0", "--to", "12"]
        cases = [("frames", frames, "96k", None),
                 ("capture.mp4", video, "64k", b"an older video " * 300)]
        for name, args, size, older in cases:
            with self.subTest(name):
                disk = self.mount_tmpfs(f"disk-for-{name}", size)
                out = os.path.join(disk, name)
                if older:
                    with open(out, "wb") as file:
                        file.write(older)
                result = run(*args, "--music", MUSIC, out)
                self.assert_one_error_line(result, 1, "No space left on device")
                self.assertFalse([name for name in os.listdir(disk) if LEFTOVER.search(name)])
                if older:
                    self.assertEqual(contents(disk), {name: older})
                else:
                    names = frame_names(out)
                    self.assertTrue(names, "the disk took no frame at all")
                    self.assertEqual(names, [f"frame-{k:06d}.png" for k in range(len(names))])
                    for frame in names:
                        self.assertEqual(read_png(os.path.join(out, frame)), (160, 90))
                    self.assertFalse([n for n in os.listdir(out) if LEFTOVER.search(n)])


if __name__ == "__main__":
    unittest.main()
