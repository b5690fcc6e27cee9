"""What the Python test suites share: scratch folders, programs run to their
end with a deadline, polling with one, and a test case for a program run
from the command line. The suites find it through
PYTHONPATH, which their CTest entries set."""

import os
import pty
import select
import shutil
import subprocess
import tempfile
import time
import unittest


def temp_folder(prefix, add_cleanup):
    """A new folder in the system's temporary folder, removed with everything
    in it by the cleanup it registers: a test's addCleanup, or a class's
    addClassCleanup for a folder the whole class shares."""
    folder = tempfile.mkdtemp(prefix=prefix)
    add_cleanup(shutil.rmtree, folder, ignore_errors=True)
    return folder


def run_program(args, *, timeout, check=False, **options):
    """Runs a program to its end with its output captured as text. One still
    running after `timeout` seconds is killed and raises
    subprocess.TimeoutExpired; with `check`, a non-zero status raises an
    AssertionError that quotes what it printed."""
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout, **options)
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, args))} failed with {result.returncode}:\n"
                             f"{result.stdout}{result.stderr}")
    return result


def assert_one_error_line(test, stderr, program, *fragments):
    """That a program said what stopped it in one line of its own, naming
    every fragment."""
    lines = stderr.splitlines()
    test.assertEqual(len(lines), 1, stderr)
    test.assertTrue(lines[0].startswith(f"{program}: "), lines[0])
    for fragment in fragments:
        test.assertIn(fragment, lines[0])


def run_on_terminal(args, *, timeout, **options):
    """Runs a program to its end with its standard error on a terminal, as
    from an interactive shell, and no input. Returns its status, what it wrote
    to standard output (bytes) and what the terminal showed (text). Fails the
    calling test when it has not ended within `timeout` seconds."""
    controller, terminal = pty.openpty()
    try:
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=terminal, **options)
    finally:
        os.close(terminal)
    shown = b""
    deadline = time.monotonic() + timeout
    try:
        while True:
            left = deadline - time.monotonic()
            ready, _, _ = select.select([controller], [], [], max(left, 0))
            if not ready:
                process.kill()
                process.wait()
                raise AssertionError(f"{args[0]} still ran after {timeout} s; the terminal "
                                     f"showed {shown!r}")
            try:
                chunk = os.read(controller, 4096)
            except OSError:  # the terminal's other end has closed
                break
            if not chunk:
                break
            shown += chunk
    finally:
        os.close(controller)
    with process:
        stdout = process.stdout.read()
        status = process.wait(timeout=max(deadline - time.monotonic(), 1))
    return status, stdout, shown.decode()


def require_programs(test, *names):
    """Fails `test`, saying what to install, unless every program is on PATH:
    a test that cannot run here says so rather than pass by skipping."""
    missing = [name for name in names if shutil.which(name) is None]
    if missing:
        test.fail(f"needs {', '.join(missing)} on PATH; scripts/test installs it")


def require_root(test, why):
    """Fails `test` unless it runs as root, which it needs for `why`."""
    if os.geteuid() != 0:
        test.fail(f"needs root to {why}; scripts/test runs the tests as root under CI")


def unwritable_folder(test, path):
    """Makes a folder at `path` that whoever runs the test cannot write in, and
    gives the system's reason when a program tries: a read-only file system
    mounted there for root, who writes past permission bits, and a folder
    without write permission for anyone else."""
    os.mkdir(path)
    if os.geteuid() == 0:
        run_program(["mount", "-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", path], timeout=30,
                    check=True)
        test.addCleanup(run_program, ["umount", path], timeout=30, check=True)
        return "Read-only file system"
    os.chmod(path, 0o555)
    return "Permission denied"


def wait_until(timeout, condition, step=0.05):
    """Asks `condition` every `step` seconds until it holds or `timeout`
    seconds pass; returns whether it held."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(step)
    return True


class ProgramTestCase(unittest.TestCase):
    """A test of a program run from the command line, with a scratch folder
    of its own. `program` is the name its error lines begin with."""

    program = None

    def setUp(self):
        self.directory = temp_folder(f"{self.program}-", self.addCleanup)

    def path(self, *names):
        return os.path.join(self.directory, *names)

    def assert_one_error_line(self, result, status, *parts):
        """That the program ended with `status`, printing nothing but its one
        error line, which names every part."""
        self.assertEqual(result.returncode, status, result.stderr)
        self.assertEqual(result.stdout, "")
        assert_one_error_line(self, result.stderr, self.program, *parts)
