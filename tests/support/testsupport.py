"""What the Python test suites share: scratch folders, programs run to their
end with a deadline, polling with one, and a test case for a program run
from the command line. The suites find it through
PYTHONPATH, which their CTest entries set."""

import os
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
