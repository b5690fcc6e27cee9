"""Measures how far a picture's time is from the music as heard, through a
PulseAudio server of its own: a null sink whose monitor stands for the
listener. The picture's time is a window title, "VurnTalvek - NOW / END"
(NOW in ms), followed as it changes; the music is a click track with a tone
burst at every whole second, its pitch telling which second it is. Every
time here is time.monotonic(), CLOCK_MONOTONIC, in seconds; the X server
stamps its events with the same clock, in whole milliseconds.

Used by bench/sync/run and tests/sync: start_server, record_monitor,
follow_title, clicks, first_heard, crossings and offsets are the parts;
play_native (with NativePlayer) and play_page put them together for one
play, and prove reads the reference program back."""

import array
import collections
import contextlib
import json
import math
import os
import re
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave

from Xlib import X, display  # Debian's python3-xlib
from Xlib.error import XError

HARNESS = os.path.abspath(__file__)

RATE = 44100
CLICK_SECONDS = 0.005
CLICK_LEVEL = 16000
# The window's title: the picture's time and the end, in ms.
TITLE = re.compile(r"^VurnTalvek - (\d+) / (\d+)$")
# A title that moved on by less than this was playing; more is a jump.
PLAYING_STEP_MS = 500
DEADLINE = 20


def click_frequency(second):
    """The pitch of the burst at `second`: 300 Hz apart, which a couple of
    milliseconds of a burst tell apart (see identify)."""
    return 800 + 300 * second


def click_samples(second, channels=1):
    """The burst of `second` as s16 samples, interleaved for `channels`."""
    count = int(RATE * CLICK_SECONDS)
    step = 2 * math.pi * click_frequency(second) / RATE
    return array.array("h", (int(CLICK_LEVEL * math.sin(step * i))
                             for i in range(count) for _ in range(channels)))


def make_mp3(path, samples):
    """An MP3 of `samples`, stereo s16 at RATE. LAME through ffmpeg writes
    the Info tag with the encoder's delay and padding, so a gapless decoder
    gives back every frame, each in its place, and no more (sox's MP3 has no
    such tag)."""
    wav = path + ".wav"
    with wave.open(wav, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples)
    try:
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", wav, "-c:a", "libmp3lame",
                        "-b:a", "192k", path], check=True, timeout=120)
    finally:
        os.remove(wav)
    return path


def make_click_track(path, seconds):
    """An MP3 of `seconds` s of stereo silence with a burst at every whole
    second from 0, each on its second to the sample."""
    silence = bytes(4 * RATE)
    bursts = (click_samples(second, channels=2).tobytes() for second in range(seconds))
    return make_mp3(path, b"".join(burst + silence[len(burst):] for burst in bursts))


def make_music_of(path, frames):
    """An MP3 of exactly `frames` stereo frames, a quiet tone."""
    period = array.array("h", (int(2000 * math.sin(2 * math.pi * i / 100))
                               for i in range(100) for _ in range(2))).tobytes()
    whole, rest = divmod(frames, 100)
    return make_mp3(path, period * whole + period[:rest * 4])


# Below the audio server's sink thread (5), above everything else.
REALTIME_PRIORITY = 4


def realtime(pid=0):
    """Puts a process (by default the calling thread, and what it starts
    after) on the real-time scheduler, where it may: what stamps a moment
    must not wait behind a busy machine's other work. Without the right to,
    it stays where it is."""
    try:
        os.sched_setscheduler(pid, os.SCHED_FIFO, os.sched_param(REALTIME_PRIORITY))
    except PermissionError:
        pass


def wait_for(condition, what, seconds=DEADLINE, step=0.02):
    """Asks `condition` until it gives something true, which it returns;
    fails with "`what` within `seconds` s" past the deadline."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} within {seconds} s")
        time.sleep(step)


class Child:
    """A program the harness runs: what it says on stderr is collected as it
    comes (so it never blocks on a full pipe), and stop() ends it."""

    def __init__(self, args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, **options):
        self.process = subprocess.Popen(args, stdin=stdin, stdout=stdout,
                                        stderr=subprocess.PIPE, **options)
        self._said = []
        self._pending = b""
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in iter(self.process.stderr.readline, b""):
            self._said.append(line.decode(errors="replace"))

    def _more(self, deadline):
        """Adds what comes next on its stdout to what is pending; False at
        its end. Fails past `deadline`."""
        fd = self.process.stdout.fileno()
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError(f"{os.path.basename(self.process.args[0])} said nothing more "
                               f"in time: {self.said()[-2000:]}")
        chunk = os.read(fd, 1 << 16)
        self._pending += chunk
        return bool(chunk)

    def read_line(self, seconds=DEADLINE):
        """The next line on its stdout, or "" at its end."""
        deadline = time.monotonic() + seconds
        while b"\n" not in self._pending and self._more(deadline):
            pass
        line, _, self._pending = self._pending.partition(b"\n")
        return line.decode()

    def read_all(self, seconds=DEADLINE):
        """The rest of its stdout, to its end."""
        deadline = time.monotonic() + seconds
        while self._more(deadline):
            pass
        rest, self._pending = self._pending, b""
        return rest.decode()

    def said(self):
        """What it has said on stderr so far."""
        return "".join(self._said)

    def running(self):
        return self.process.poll() is None

    def ended(self, what):
        """Fails, saying so, once it has ended; `what` it was to do."""
        if not self.running():
            raise RuntimeError(f"{os.path.basename(self.process.args[0])} ended with "
                               f"{self.process.returncode} before {what}: {self.said()[-2000:]}")
        return False

    def stop(self, seconds=5):
        """Ends it (SIGTERM, SIGKILL after `seconds`) unless it has ended,
        and closes the pipes to it, its stdout last: whoever reads that must
        have got to its end."""
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(seconds)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._reader.join(DEADLINE)
        for stream in (self.process.stdin, self.process.stderr, self.process.stdout):
            if stream:
                stream.close()


# The audio server


class Server:
    """A PulseAudio server in `folder`: its socket there, a null sink
    "listener" as its default sink, no sound card. Stop it with stop()."""

    SINK = "listener"

    def __init__(self, folder):
        os.makedirs(folder, mode=0o700, exist_ok=True)
        self.socket = os.path.join(folder, "native")
        script = os.path.join(folder, "server.pa")
        with open(script, "w") as out:
            out.write(f"load-module module-native-protocol-unix auth-anonymous=1 "
                      f"socket={self.socket}\n"
                      f"load-module module-null-sink sink_name={self.SINK} rate={RATE} "
                      f"channels=2\n"
                      f"set-default-sink {self.SINK}\n")
        env = dict(os.environ, XDG_RUNTIME_DIR=folder, PULSE_RUNTIME_PATH=folder, HOME=folder)
        env.pop("PULSE_SERVER", None)
        # -n: only the script; no daemon, no pid file, no idle exit: it is
        # ours from start to stop.
        self.child = Child(
            ["pulseaudio", "-n", "-F", script, "--daemonize=no", "--use-pid-file=no",
             "--exit-idle-time=-1", "--disallow-exit", "--log-target=stderr"], env=env)
        # Its sink's thread makes itself real-time; the main thread, which
        # passes the clients' sound to it, too.
        realtime(self.child.process.pid)
        try:
            wait_for(self._answers, "the audio server did not answer")
        except RuntimeError as error:
            self.stop()
            raise RuntimeError(f"{error}: {self.child.said()[-2000:]}") from None

    def _answers(self):
        if self.child.ended("it answered") or not os.path.exists(self.socket):
            return False
        return subprocess.run(["pactl", "info"], env=self.client_env(), capture_output=True,
                              timeout=DEADLINE).returncode == 0

    def client_env(self, latency_ms=None):
        """The environment of a client of this server: this process's own
        with PULSE_SERVER set, and PULSE_LATENCY_MSEC only when `latency_ms`
        is given."""
        env = dict(os.environ, PULSE_SERVER=f"unix:{self.socket}")
        env.pop("PULSE_LATENCY_MSEC", None)
        if latency_ms is not None:
            env["PULSE_LATENCY_MSEC"] = str(latency_ms)
        return env

    def stop(self):
        self.child.stop()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


def start_server(folder):
    """Starts an audio server of its own in `folder` (made when missing);
    a context manager, or stop() it."""
    return Server(folder)


# The listener


class Recording:
    """The sink's monitor as parec gives it (mono s16 at RATE), each read
    stamped as it arrives by a process of its own (see stamp_reads), which
    nothing else in the harness holds up."""

    def __init__(self, server, latency_ms):
        self._folder = tempfile.mkdtemp(prefix="vurntalvek-monitor-")
        self._data_path = os.path.join(self._folder, "monitor.raw")
        self._reads_path = os.path.join(self._folder, "monitor.reads")
        self.data = b""
        # (arrival, bytes in `data` once this read had come)
        self.reads = []
        self._parec = Child(
            ["parec", "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
             f"--latency-msec={latency_ms}", "-d", f"{Server.SINK}.monitor"],
            stdout=subprocess.PIPE, env=server.client_env())
        realtime(self._parec.process.pid)
        self._stamper = Child([sys.executable, HARNESS, "stamp-reads", self._data_path,
                               self._reads_path], stdin=self._parec.process.stdout,
                              stdout=subprocess.PIPE)
        self._parec.process.stdout.close()
        try:
            if self._stamper.read_line() != "recording":
                raise RuntimeError("the stamper ended")
        except RuntimeError as error:
            self._parec.stop()
            self._stamper.stop()
            shutil.rmtree(self._folder, ignore_errors=True)
            raise RuntimeError(f"the monitor gave nothing ({error}): {self._parec.said()}") \
                from None

    def stop(self):
        """Ends the recording and reads it."""
        self._parec.stop()
        self._stamper.process.wait(DEADLINE)
        self._stamper.stop()
        try:
            with open(self._data_path, "rb") as data:
                self.data = data.read()
            with open(self._reads_path) as reads:
                self.reads = [(float(arrival), int(end))
                              for arrival, end in (line.split() for line in reads)]
        finally:
            shutil.rmtree(self._folder, ignore_errors=True)

    def clicks(self, seconds):
        return clicks(self, seconds)


def stamp_reads(data_path, reads_path):
    """Copies what comes on stdin to `data_path`, and the moment each read
    came, with the bytes so far, to `reads_path`; says "recording" on stdout
    at the first."""
    realtime()
    reads = []
    total = 0
    with open(data_path, "wb") as data:
        while True:
            chunk = os.read(0, 1 << 16)
            arrival = time.monotonic()
            if not chunk:
                break
            data.write(chunk)
            total += len(chunk)
            reads.append(f"{arrival:.6f} {total}\n")
            if len(reads) == 1:
                print("recording", flush=True)
    with open(reads_path, "w") as out:
        out.writelines(reads)


def record_monitor(server, latency_ms=1):
    """Starts recording what the server's listener hears; stop() ends it,
    clicks() gives what was heard. Small reads keep the time of each close
    to when the sink rendered it."""
    return Recording(server, latency_ms)


def _stretches(samples, loud=CLICK_LEVEL // 16, longest_quiet=3):
    """The runs of `samples` without silence in them: a server that ran dry
    leaves a gap in a burst, and the phase jumps across it. A sine is quiet
    for a sample or two at each zero crossing, never longer."""
    found = []
    start = last = None
    for i, sample in enumerate(samples):
        if abs(sample) < loud:
            continue
        if last is None or i - last > longest_quiet:
            if last is not None:
                found.append(samples[start:last + 1])
            start = i
        last = i
    if last is not None:
        found.append(samples[start:last + 1])
    return found


def identify(burst, seconds):
    """Which second's pitch `burst` has (0 to seconds-1), or None: read from
    the zero crossings of its longest stretch without silence, and taken
    when it lies within a quarter of the pitches' spacing of one."""
    stretch = max(_stretches(burst), key=len, default=[])
    crossings = [i + a / (a - b) for i, (a, b) in enumerate(zip(stretch, stretch[1:]))
                 if (a < 0) != (b < 0)]
    if len(crossings) < 3:
        return None
    frequency = (len(crossings) - 1) * RATE / (2 * (crossings[-1] - crossings[0]))
    spacing = click_frequency(1) - click_frequency(0)
    second = round((frequency - click_frequency(0)) / spacing)
    if 0 <= second < seconds and abs(frequency - click_frequency(second)) < spacing / 4:
        return second
    return None


def clicks(recording, seconds, threshold=CLICK_LEVEL // 4):
    """Every burst in the recording as (time, second), in the order heard.
    A burst's time is the arrival of the read that brought its onset, less
    the samples that came after the onset in that read: the recording
    repeats what the sink renders again after a rewind, so counting samples
    from the start would drift; the arrival of each read does not."""
    samples = array.array("h")
    samples.frombytes(bytes(recording.data[:len(recording.data) // 2 * 2]))
    ends = [(arrival, end // 2) for arrival, end in recording.reads]
    found = []
    burst_length = int(RATE * CLICK_SECONDS)
    read = 0
    i = 0
    while i < len(samples):
        if abs(samples[i]) <= threshold:
            i += 1
            continue
        while ends[read][1] <= i:
            read += 1
        arrival, end = ends[read]
        # The burst, with room for a gap or two in it.
        second = identify(samples[i:i + burst_length * 4], seconds)
        if second is not None:
            found.append((arrival - (end - i) / RATE, second))
        i += burst_length * 4
    return found


def first_heard(heard, since=None):
    """The first time each second was heard (after `since`): a burst heard
    again at once is the sink rendering it a second time after a rewind.
    (One heard again after a jump back counts for nothing either: measure
    that stretch with its own `since`.)"""
    first = {}
    for moment, second in heard:
        if (since is None or moment >= since) and second not in first:
            first[second] = moment
    return first


# The picture


class TitleFollower:
    """Every change of a window's title as (time, text), followed by a
    process of its own (see follow_changes)."""

    def __init__(self, window_id):
        self._folder = tempfile.mkdtemp(prefix="vurntalvek-title-")
        self._path = os.path.join(self._folder, "changes")
        self.changes = []
        self._child = Child([sys.executable, HARNESS, "follow-title", str(window_id),
                             self._path], stdout=subprocess.PIPE)
        try:
            if self._child.read_line() != "following":
                raise RuntimeError("the follower ended")
        except RuntimeError as error:
            self._child.stop()
            shutil.rmtree(self._folder, ignore_errors=True)
            raise RuntimeError(f"the title could not be followed ({error}): "
                               f"{self._child.said()}") from None

    def stop(self):
        """Stops following and reads what it saw; once is enough."""
        self._child.stop()
        if not os.path.isdir(self._folder):
            return
        try:
            with open(self._path) as changes:
                self.changes = [(float(moment), text)
                                for moment, text in (line.rstrip("\n").split(" ", 1)
                                                     for line in changes)]
        finally:
            shutil.rmtree(self._folder, ignore_errors=True)

    def times(self):
        return title_times(self.changes)


def _server_time(event_ms):
    """An X event's time as time.monotonic(): the server stamps events
    with its 32-bit milliseconds of CLOCK_MONOTONIC, cut down to the
    millisecond (half of one is added back)."""
    now_ms = time.monotonic() * 1000
    behind = (int(now_ms) - event_ms) % (1 << 32)
    if behind > 10000:
        raise RuntimeError("the X server's clock is not this machine's monotonic clock "
                           f"({behind} ms apart)")
    return (int(now_ms) - behind + 0.5) / 1000


def follow_changes(window_id, path):
    """Writes each change of the window's title to `path` as "TIME TEXT"
    lines, TIME the X server's, until SIGTERM or the window's end; says
    "following" on stdout once it does."""
    realtime()
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    connection = display.Display()
    window = connection.create_resource_object("window", int(window_id))
    names = {connection.intern_atom("WM_NAME"), connection.intern_atom("_NET_WM_NAME")}
    window.change_attributes(event_mask=X.PropertyChangeMask)
    connection.sync()
    changes = []

    def record(moment):
        text = window.get_wm_name()
        if not changes or changes[-1][1] != text:
            changes.append((moment, text))

    try:
        record(time.monotonic())
        print("following", flush=True)
        while not stopping:
            ready, _, _ = select.select([connection], [], [], 0.1)
            if not ready and not connection.pending_events():
                continue
            # The value is read after the events that say it changed: only
            # the latest of those that came together is paired with it.
            latest = None
            while connection.pending_events():
                event = connection.next_event()
                if getattr(event, "atom", None) in names:
                    latest = event.time
            if latest is not None:
                record(_server_time(latest))
    except XError:  # the window has gone
        pass
    with open(path, "w") as out:
        out.writelines(f"{moment:.6f} {text}\n" for moment, text in changes)


def follow_title(window_id):
    """Starts following a window's title; stop() ends it, times() gives
    what it saw."""
    return TitleFollower(window_id)


def title_times(changes):
    """(time, NOW in ms) of every change to a title with times."""
    result = []
    for moment, text in changes:
        match = TITLE.match(text or "")
        if match:
            result.append((moment, int(match.group(1))))
    return result


def crossings(times, since=None):
    """When the title first showed each whole second, playing into it: a
    change from below n*1000 to n*1000 or more, by a step of a playing
    picture (a jump over a second counts for none). Changes before `since`
    are left out."""
    result = {}
    previous = None
    for moment, now_ms in times:
        if since is not None and moment < since:
            previous = None
            continue
        if previous is not None and 0 < now_ms - previous <= PLAYING_STEP_MS:
            second = now_ms // 1000
            if previous < second * 1000 and second not in result:
                result[second] = moment
        previous = now_ms
    return result


def offsets(pictures, heard):
    """Picture minus heard in ms for each second both have: negative when
    the picture is ahead of the music."""
    return {n: (pictures[n] - heard[n]) * 1000 for n in sorted(pictures.keys() & heard.keys())}


def summary(values):
    """(median, worst, spread) in ms: the median, the value farthest from
    zero, and the largest less the smallest."""
    values = list(values)
    worst = max(values, key=abs)
    return statistics.median(values), worst, max(values) - min(values)


# The programs


def find_window(pattern, child, seconds=30):
    """The id of the first window whose name matches `pattern`, once the
    program `child` shows one."""
    def found():
        child.ended("its window showed")
        result = subprocess.run(["xdotool", "search", "--name", pattern], capture_output=True,
                                text=True, timeout=DEADLINE)
        return result.stdout.split()[:1]
    return int(wait_for(found, f"no window named {pattern!r} showed", seconds)[0])


class NativePlayer:
    """The program playing `music` in a small window (with further options
    `args`), its sound into the server (PULSE_LATENCY_MSEC for it alone when
    `latency_ms` is given), its title followed from before its first frame;
    its window `size` pixels. A `runner` (wine_prefix.WinePrefix) runs a
    Windows build of it."""

    def __init__(self, binary, music, server, latency_ms=None, args=(), size="320x180",
                 runner=None):
        env = server.client_env(latency_ms=latency_ms)
        env["SDL_AUDIODRIVER"] = "pulseaudio"
        command = [binary, "--windowed", "--size", size, "--music", music, *args]
        if runner is not None:
            command, env = runner.wrap(command, env)
        self.child = Child(command, cwd=os.path.dirname(music), env=env)
        self.process = self.child.process
        self._display = display.Display()
        try:
            self.window = find_window("^VurnTalvek", self.child)
            self.title = follow_title(self.window)
        except Exception:
            self.close()
            raise

    def stderr(self):
        """What the program has said on stderr so far."""
        return self.child.said()

    def key(self, name):
        """Presses a key in the window, as a person would (XTEST)."""
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.window), "key", name],
                       check=True, capture_output=True, timeout=DEADLINE)

    def suspend(self):
        """Stops the whole program, as SIGSTOP does: it draws and feeds
        nothing, and the server plays out what it holds."""
        os.kill(self.process.pid, signal.SIGSTOP)

    def resume(self):
        """Lets a suspended program go on (SIGCONT)."""
        os.kill(self.process.pid, signal.SIGCONT)

    def click(self, x, y):
        """Clicks the left button at (x, y) in the window."""
        subprocess.run(["xdotool", "mousemove", "--window", str(self.window), str(x), str(y),
                        "click", "1"], check=True, capture_output=True, timeout=DEADLINE)

    def now_ms(self):
        """The time its title shows now, or None."""
        window = self._display.create_resource_object("window", self.window)
        match = TITLE.match(window.get_wm_name() or "")
        return int(match.group(1)) if match else None

    def wait_for_time(self, ms, seconds=DEADLINE):
        """Waits until the title shows `ms` or later; gives that time."""
        def reached():
            now = self.now_ms()
            return now if now is not None and now >= ms else None
        return wait_for(reached, f"the title did not reach {ms} ms", seconds)

    def close(self):
        if hasattr(self, "title"):
            self.title.stop()
        self._display.close()
        if self.child.running():
            self.resume()
        self.child.stop()


class Session:
    """What one play gave: every burst heard as (time, second), the title's
    changes as (time, NOW ms), what the program said on stderr, and what the
    driving function gave back (its moments, say)."""

    def __init__(self, heard, times, stderr="", marks=None):
        self.heard = heard
        self.times = times
        self.stderr = stderr
        self.marks = marks

    def offsets(self, since=None, until=None):
        """offsets() of the seconds both crossed by the picture and heard
        between `since` and `until`."""
        before = (lambda moment: True) if until is None else (lambda moment: moment <= until)
        pictures = crossings([t for t in self.times if before(t[0])], since)
        heard = first_heard([h for h in self.heard if before(h[0])], since)
        return offsets(pictures, heard)


def play_native(binary, music, seconds, server, latency_ms=None, drive=None, runner=None):
    """Plays `music` (a click track of `seconds`) to its end in the program
    (run by `runner` when given, see NativePlayer), listening;
    `drive(player)`, when given, is called once its window is up and
    followed, and what it gives is the session's marks."""
    recording = record_monitor(server)
    try:
        player = NativePlayer(binary, music, server, latency_ms, runner=runner)
        try:
            marks = drive(player) if drive else None
            player.process.wait(seconds + DEADLINE)
        finally:
            player.close()
    finally:
        recording.stop()
    return Session(recording.clicks(seconds), player.title.times(), player.stderr(), marks)


def clock_reports(program, music, seconds, server, runner, latency_ms=None):
    """What a stream clock alone says of `music` (a click track of
    `seconds`): `program` (tests/wasapi/WasapiClockReport.cpp, run by
    `runner`) prints when its output said each second was heard, on the
    runner's clock (`runner.to_monotonic`). Gives clock minus heard in ms
    for each second, as offsets() does for a picture."""
    recording = record_monitor(server)
    try:
        command, env = runner.wrap([program, music], server.client_env(latency_ms=latency_ms))
        result = subprocess.run(command, env=env, capture_output=True, text=True,
                                timeout=seconds + DEADLINE)
    finally:
        recording.stop()
    if result.returncode != 0:
        raise RuntimeError(f"{os.path.basename(program)} failed: {result.stderr.strip()}")
    reported = {int(second): runner.to_monotonic(float(moment))
                for second, moment in (line.split() for line in result.stdout.splitlines())}
    return offsets(reported, first_heard(recording.clicks(seconds)))


SERVE_SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                          "lib", "serve-site")


@contextlib.contextmanager
def serve_page(site, music, folder):
    """Serves a copy of the built page in `folder` with `music` beside it, on
    a free port; gives the page's address playing that music."""
    copy = os.path.join(folder, "site")
    shutil.copytree(site, copy)
    shutil.copy(music, copy)
    # Another program may take the port between the look and the listen.
    for _ in range(5):
        with socket.socket() as probe:
            probe.bind(("localhost", 0))
            port = probe.getsockname()[1]
        server = Child([sys.executable, SERVE_SITE, copy, str(port)])
        said = wait_for(lambda: server.said() or (not server.running() and "nothing"),
                        "serve-site said nothing")
        if "http://" in said:
            try:
                yield f"http://localhost:{port}/?music={os.path.basename(music)}"
            finally:
                server.stop()
            return
        server.stop()
        if "cannot serve on port" not in said:
            raise RuntimeError(f"serve-site did not start: {said}")
    raise RuntimeError("serve-site found no free port in 5 tries")


PAGE_TITLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page_titles.mjs")


def play_page(url, seconds, server, latency_ms=None, pause_and_seek=False):
    """Plays the page at `url` (its music a click track of `seconds`) in
    headless chromium through the server, PULSE_LATENCY_MSEC for the
    browser alone when `latency_ms` is given, listening; `pause_and_seek`
    has page_titles.mjs pause it and jump, and the session's marks say from
    when the seconds count."""
    recording = record_monitor(server)
    drive = ["pause-and-seek"] if pause_and_seek else []
    try:
        result = subprocess.run(["node", PAGE_TITLES, url, str(2 * seconds + 30), *drive],
                                env=server.client_env(latency_ms=latency_ms),
                                capture_output=True, text=True, timeout=3 * seconds + 120)
    finally:
        recording.stop()
    if result.returncode != 0:
        raise RuntimeError(f"the page did not play: {result.stderr.strip()}")
    shown = json.loads(result.stdout)
    titles = [(moment, text) for moment, text in shown["titles"]]
    return Session(recording.clicks(seconds), title_times(titles), result.stderr, shown["since"])


REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference.py")
# How close the bench must read the reference's delays.
REFERENCE_TOLERANCE_MS = 3
# Less latency than this, and the reference's stream has run dry.
DRY_MS = 0.1


class ReferenceRun:
    """The reference program (reference.py) run to its end through the
    server: each of its marks is a second n whose click is heard a known
    delay after the title reached n*1000."""

    def __init__(self, server, delays, repeats):
        self.child = Child([sys.executable, REFERENCE, "--delays", ",".join(map(str, delays)),
                            "--repeats", str(repeats)],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=server.client_env())
        line = self.child.read_line().split()
        if line[:1] != ["window"]:
            self.child.stop()
            raise RuntimeError(f"the reference did not start: {self.child.said()}")
        self.title = follow_title(int(line[1]))
        self.child.process.stdin.write(b"go\n")
        self.child.process.stdin.flush()
        self.child.read_line()

    def finish(self, seconds=120):
        """Waits for the end; gives each mark as (second, delay, least, most,
        latency): the click heard between `least` and `most` ms after the
        title, the reference having aimed at `delay`; `latency` is its
        stream's when it wrote the click."""
        try:
            out = self.child.read_all(seconds)
            self.child.process.wait(DEADLINE)
        finally:
            self.title.stop()
            self.child.stop()
        if self.child.process.returncode != 0:
            raise RuntimeError(f"the reference failed: {self.child.said()}")
        return [(int(second), int(delay), *map(float, rest))
                for second, delay, *rest in (line.split() for line in out.splitlines())]


Mark = collections.namedtuple("Mark", "second delay least most latency read missing")


def read_reference(server, delays=(0, 100, -100), repeats=3):
    """Runs the reference and reads it back. Gives a Mark for each click:
    the reference aimed at hearing it `delay` ms after its title reached the
    second, and knows it was heard `least` to `most` ms after; `read` is
    what the bench measured (heard minus picture), None when it missed
    what `missing` says."""
    recording = record_monitor(server)
    try:
        reference = ReferenceRun(server, delays, repeats)
        marks = reference.finish()
    finally:
        recording.stop()
    seconds = max(mark[0] for mark in marks) + 1
    heard = first_heard(recording.clicks(seconds))
    pictures = crossings(reference.title.times())
    measured = offsets(pictures, heard)
    return [Mark(*mark, -measured[mark[0]] if mark[0] in measured else None,
                 ", ".join(what for what, found in (("its click", heard), ("its title", pictures))
                           if mark[0] not in found))
            for mark in marks]


def known(mark):
    """Whether the reference knows when the click was heard to within twice
    the tolerance: not when its stream had run dry (the click then waited
    for the stream to start again) or when the X server was slow to answer."""
    return mark.latency >= DRY_MS and mark.most - mark.least <= 2 * REFERENCE_TOLERANCE_MS


def reference_problems(marks):
    """What is wrong with the bench's readings of the reference, in words;
    nothing when every mark known was read within REFERENCE_TOLERANCE_MS of
    the middle of what the reference knows, and at least half of them were
    known."""
    problems = []
    usable = [mark for mark in marks if known(mark)]
    if len(usable) * 2 < len(marks):
        problems.append(f"the reference knew only {len(usable)} of {len(marks)} clicks to "
                        f"{2 * REFERENCE_TOLERANCE_MS} ms: the machine is too busy to tell")
    for mark in usable:
        if mark.read is None:
            problems.append(f"second {mark.second}: {mark.missing} not found")
        elif abs(mark.read - (mark.least + mark.most) / 2) > REFERENCE_TOLERANCE_MS:
            problems.append(f"second {mark.second}: read {mark.read:.1f} ms, known "
                            f"{mark.least:.1f} to {mark.most:.1f} ms")
    return problems


def prove(server, delays=(0, 100, -100), repeats=3, attempts=3):
    """Reads the reference back until the bench reads it right, `attempts`
    times at most: a machine that stalls every process now and then (as a
    shared one does) spoils a reading now and then, a bench that measures
    wrong spoils every one. Gives each attempt's marks and problems."""
    tries = []
    while len(tries) < attempts and (not tries or tries[-1][1]):
        marks = read_reference(server, delays, repeats)
        tries.append((marks, reference_problems(marks)))
    return tries


if __name__ == "__main__":
    {"stamp-reads": stamp_reads, "follow-title": follow_changes}[sys.argv[1]](*sys.argv[2:])
