"""install_missing of scripts/lib/setup.sh run by someone who is not root
and has no sudo: nothing to install goes by silently; something to install
stops the script with one line that says what to do, before any install."""

import os
import shutil
import unittest

from testsupport import run_program, temp_folder

SCRIPTS = os.environ["VURNTALVEK_SCRIPTS"]

# What the script and setup.sh run on the way to installing: all a PATH
# without sudo (or apt-get, which they must not reach) gives them.
TOOLS = ["env", "bash", "dirname", "dpkg-query", "grep", "id", "basename"]

# A script as the project's scripts are: setup.sh sourced, then the install.
SCRIPT = """#!/usr/bin/env bash
set -euo pipefail
. "$(dirname "$0")/lib/setup.sh"
install_missing "$@"
echo "went on"
"""

ABSENT = ["vurntalvek-absent-one", "vurntalvek-absent-two"]


class InstallWithoutRootTest(unittest.TestCase):
    def setUp(self):
        # Where nobody may read and run it, with a PATH of its own.
        self.folder = temp_folder("vurntalvek-setup-", self.addCleanup)
        os.mkdir(os.path.join(self.folder, "lib"))
        for name in ("setup.sh", "xvfb.sh"):
            shutil.copy(os.path.join(SCRIPTS, "lib", name), os.path.join(self.folder, "lib"))
        self.script = os.path.join(self.folder, "fetch-things")
        with open(self.script, "w") as file:
            file.write(SCRIPT)
        os.chmod(self.script, 0o755)
        self.bin = os.path.join(self.folder, "bin")
        os.mkdir(self.bin)
        for tool in TOOLS:
            found = shutil.which(tool)
            self.assertIsNotNone(found, f"{tool} is not on PATH")
            os.symlink(found, os.path.join(self.bin, tool))
        for path in (self.folder, os.path.join(self.folder, "lib"), self.bin):
            os.chmod(path, 0o755)

    def run_script(self, *packages):
        """The script run with `packages` as nobody (as whoever runs the
        test, when that is not root), with nothing but TOOLS on PATH."""
        drop = []
        if os.geteuid() == 0:
            drop = [shutil.which("setpriv"), "--reuid=nobody", "--regid=nogroup",
                    "--clear-groups", "--"]
        return run_program([*drop, self.script, *packages], timeout=30,
                           env={"PATH": self.bin, "LANG": "C.UTF-8"})

    def test_something_to_install_stops_the_script_with_what_to_do(self):
        result = self.run_script("bash", *ABSENT)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, "")
        absent = " ".join(ABSENT)
        self.assertEqual(result.stderr,
                         f"fetch-things: cannot install {absent} without root or sudo: run it "
                         f"as root, or have root run \"apt-get install {absent}\" first\n")

    def test_nothing_to_install_goes_by_silently(self):
        result = self.run_script("bash", "grep")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "went on\n", ""))


if __name__ == "__main__":
    unittest.main()
