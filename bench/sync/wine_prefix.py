"""A wine prefix of its own, in which the sync bench and its tests run the
Windows build: wine's WASAPI plays into the PulseAudio server that
PULSE_SERVER names, through its PulseAudio driver. Wine's performance
counter is CLOCK_MONOTONIC_RAW, not the CLOCK_MONOTONIC that the harness
and the X server stamp with: WinePrefix.to_monotonic() converts."""

import os
import subprocess
import time

# Debian's wine prints a line about its 32-bit half unless told to say nothing.
QUIET = "-all"
# Without these, a new prefix offers to install wine's .NET and HTML engines.
NO_ENGINES = "mscoree,mshtml="


class WinePrefix:
    """A prefix in `folder`, made at once; stop() ends its wineserver."""

    def __init__(self, folder, seconds=180):
        self.folder = folder
        self._env = {"WINEPREFIX": folder, "WINEDEBUG": QUIET, "WINEDLLOVERRIDES": NO_ENGINES}
        result = subprocess.run(["wineboot", "--init"], env=self.environment(os.environ),
                                capture_output=True, text=True, timeout=seconds)
        if result.returncode != 0:
            raise RuntimeError(f"wineboot could not make a prefix in {folder}: "
                               f"{result.stderr.strip()[-2000:]}")

    def environment(self, env):
        """`env` with the prefix's settings."""
        return dict(env, **self._env)

    def wrap(self, command, env):
        """The command line and environment that run the Windows program
        `command[0]` with its arguments in this prefix."""
        return ["wine", *command], self.environment(env)

    @staticmethod
    def to_monotonic(counter_seconds):
        """A moment of wine's performance counter, in seconds, on the
        harness's clock, as they stand apart now: the kernel's slewing
        moves them apart by about 0.15 ms a second."""
        shift = (time.clock_gettime(time.CLOCK_MONOTONIC) -
                 time.clock_gettime(time.CLOCK_MONOTONIC_RAW))
        return counter_seconds + shift

    def stop(self):
        subprocess.run(["wineserver", "--kill"], env=self.environment(os.environ),
                       capture_output=True, timeout=60)

