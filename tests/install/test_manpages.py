"""The manual pages the build writes: clean for groff, saying what --help
says, and compressed as Debian keeps them."""

import gzip
import os
import re
import unittest

from testsupport import run_program

BUILD = os.environ["VURNTALVEK_BUILD_DIR"]
MAN = os.path.join(BUILD, "man")
PROGRAMS = ["vurntalvek", "vurntalvek-capture"]


def words(text):
    return " ".join(text.split())


def help_entries(usage):
    """(option with its value's name, help) of each option a --help lists."""
    entries = []
    for line in usage.splitlines():
        option = re.match(r"^  (-\S+(?: \S+)?)\s{2,}(\S.*)$", line)
        if option:
            entries.append([option.group(1), option.group(2)])
        elif entries and re.match(r"^\s{10,}\S", line):
            entries[-1][1] += " " + line.strip()
        elif not line.strip():
            entries and entries.append(None)
    return [entry for entry in entries if entry]


class ManPageTest(unittest.TestCase):
    def page(self, name):
        return os.path.join(MAN, f"{name}.1")

    def test_groff_reads_each_page_without_a_warning(self):
        for name in PROGRAMS:
            with self.subTest(name=name):
                result = run_program(["groff", "-man", "-Tutf8", "-ww", "-z", self.page(name)],
                                     timeout=30)
                self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_each_page_lists_every_option_of_the_usage_with_its_help(self):
        for name in PROGRAMS:
            with self.subTest(name=name):
                usage = run_program([os.path.join(BUILD, name), "--help"], timeout=30,
                                    check=True).stdout
                # Unhyphenated and long-lined, so the text compares word for word.
                shown = run_program(["groff", "-man", "-Tascii", "-P-cbou", "-rHY=0", "-rLL=400n",
                                     self.page(name)], timeout=30, check=True).stdout
                shown = words(shown)
                entries = help_entries(usage)
                self.assertGreater(len(entries), 4, usage)
                for option, text in entries:
                    option = option.replace("-h,--help", "-h, --help")
                    self.assertIn(f"{option} {words(text)}", shown, option)
                summary = usage.splitlines()[0]
                self.assertIn(words(summary), shown)

    def test_each_compressed_page_is_the_page_without_a_name_or_a_time(self):
        for name in PROGRAMS:
            with self.subTest(name=name):
                with open(self.page(name) + ".gz", "rb") as file:
                    packed = file.read()
                flags, mtime = packed[3], packed[4:8]
                self.assertEqual(flags & 0x08, 0, "a file name is stored")
                self.assertEqual(mtime, b"\0\0\0\0")
                self.assertEqual(packed[8], 2, "not the best compression")
                with open(self.page(name), "rb") as file:
                    self.assertEqual(gzip.decompress(packed), file.read())


if __name__ == "__main__":
    unittest.main()
