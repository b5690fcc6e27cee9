"""The WASAPI output under wine, on wine's PulseAudio driver into a server
of the test's own: WasapiOutputTest.cpp's cases on a real device, and a
server gone mid-play said once and heard as nothing."""

import os
import shutil
import subprocess
import tempfile
import unittest

import sync_harness as harness
from wine_prefix import WinePrefix

PROGRAM = os.environ["VURNTALVEK_WASAPI_TEST"]


class WasapiOutputUnderWine(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="vurntalvek-wasapi-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.wine = WinePrefix(os.path.join(cls.folder, "prefix"))
        cls.addClassCleanup(cls.wine.stop)

    def start(self, server, *args):
        command, env = self.wine.wrap([PROGRAM, *args], server.client_env())
        child = harness.Child(command, stdout=subprocess.PIPE, env=env)
        self.addCleanup(child.stop)
        return child

    def server(self, name):
        server = harness.start_server(os.path.join(self.folder, name))
        self.addCleanup(server.stop)
        return server

    def test_heard_follows_the_device_holds_when_paused_and_starts_at_a_move(self):
        child = self.start(self.server("cases"))
        said = child.read_all(120)
        self.assertEqual(child.process.wait(harness.DEADLINE), 0, said + child.said())
        self.assertEqual(said.count("ok "), 6, said)
        self.assertEqual(child.said(), "")

    def test_a_server_gone_mid_play_is_said_once_and_heard_as_nothing(self):
        server = self.server("lost")
        child = self.start(server, "--until-lost")
        # Windows ends its lines with CR LF.
        self.assertEqual(child.read_line().strip(), "playing", child.said())
        server.stop()
        said = child.read_all(60)
        self.assertEqual(child.process.wait(harness.DEADLINE), 0, said + child.said())
        self.assertIn("ok lost", said)
        lines = child.said().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], r"^vurntalvek: the audio output was lost \(the device was "
                         r"removed\); the music plays silently\.$")


if __name__ == "__main__":
    unittest.main()
