"""What the build installs and packs, and that it builds without its tests."""

import os
import re
import unittest

from testsupport import run_program, temp_folder

BUILD = os.environ["VURNTALVEK_BUILD_DIR"]
SOURCE = os.environ["VURNTALVEK_SOURCE_DIR"]
CMAKE = os.environ["VURNTALVEK_CMAKE"]
CPACK = os.environ["VURNTALVEK_CPACK"]
GENERATOR = os.environ["VURNTALVEK_CMAKE_GENERATOR"]

PROGRAMS = ["vurntalvek", "vurntalvek-capture"]
MUSIC = "mavko_boost.mp3"
MAN_PAGES = {f"share/man/man1/{name}.1.gz" for name in PROGRAMS}
# Every file the install puts under its prefix, and the package under /usr.
INSTALLED = {
    *(f"bin/{name}" for name in PROGRAMS),
    f"share/vurntalvek/{MUSIC}",
    *MAN_PAGES,
    "share/doc/vurntalvek/copyright",
    "share/doc/vurntalvek/changelog.gz",
}
# Where the warnings lintian leaves are explained, one `tag` a list item.
LINTIAN_NOTES = os.path.join(SOURCE, "docs/install.md")


def run(*args, timeout=300):
    return run_program(args, timeout=timeout, check=True).stdout


def read(path):
    with open(path, "rb") as file:
        return file.read()


def files_under(root):
    """Every file below root, as paths relative to it."""
    return {os.path.relpath(os.path.join(folder, name), root)
            for folder, _, names in os.walk(root) for name in names}


def owning_package(library):
    """The Debian package that installed a library, by any of the names it has
    on a system whose /lib is /usr/lib."""
    real = os.path.realpath(library)
    candidates = []
    for path in (library, real):
        candidates += [path, path.removeprefix("/usr") if path.startswith("/usr/")
                       else "/usr" + path]
    for path in candidates:
        found = run_program(["dpkg-query", "-S", path], timeout=30)
        if found.returncode == 0:
            return found.stdout.split(":")[0].split(",")[0].strip()
    raise AssertionError(f"no package owns {library}")


def linked_libraries(program):
    """The shared libraries a program names itself, as resolved on this system."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]",
                        run("readelf", "--dynamic", program, timeout=30))
    resolved = dict(re.findall(r"(?m)^\s*(\S+) => (/\S+)", run("ldd", program, timeout=30)))
    return [resolved[name] for name in needed]


def package_names(field):
    """The package names of a Depends-style field, without versions or alternatives."""
    return {re.split(r"[\s(]", alternative.strip())[0]
            for entry in field.split(",") for alternative in entry.split("|") if entry.strip()}


class Scratch(unittest.TestCase):
    def setUp(self):
        self.scratch = temp_folder("vurntalvek-install-", self.addCleanup)


class InstallTest(Scratch):
    def test_programs_go_to_bin_the_soundtrack_and_manual_pages_to_share(self):
        run(CMAKE, "--install", BUILD, "--prefix", self.scratch)
        self.assertEqual(files_under(self.scratch), INSTALLED)
        for name in PROGRAMS:
            self.assertTrue(os.access(os.path.join(self.scratch, "bin", name), os.X_OK), name)
        self.assertEqual(read(os.path.join(self.scratch, "share/vurntalvek", MUSIC)),
                         read(os.path.join(BUILD, MUSIC)))
        # The installed capture program starts and answers without a display.
        usage = run(os.path.join(self.scratch, "bin/vurntalvek-capture"), "--help", timeout=30)
        self.assertIn("vurntalvek-capture", usage)


class DebianPackageTest(Scratch):
    @classmethod
    def setUpClass(cls):
        cls.packages = temp_folder("vurntalvek-deb-", cls.addClassCleanup)
        run(CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
            "-B", cls.packages)
        debs = [name for name in os.listdir(cls.packages) if name.endswith(".deb")]
        cls.deb = os.path.join(cls.packages, debs[0]) if len(debs) == 1 else None
        cls.debs = debs

    def setUp(self):
        super().setUp()
        self.assertEqual(len(self.debs), 1, self.debs)

    def field(self, name):
        return run("dpkg-deb", "--field", self.deb, name, timeout=30).strip()

    def test_depends_on_the_packages_of_every_library_the_programs_load(self):
        depends = package_names(self.field("Depends"))
        for name in PROGRAMS:
            for library in linked_libraries(os.path.join(BUILD, name)):
                package = owning_package(library)
                self.assertIn(package, depends, f"{name} loads {library} from {package}")
        self.assertFalse({p for p in depends if re.search("gtest|gmock|benchmark", p)}, depends)

    def test_recommends_ffmpeg_for_the_captures_videos(self):
        self.assertIn("ffmpeg", package_names(self.field("Recommends")))

    def test_holds_the_programs_the_soundtrack_and_manual_pages_under_usr(self):
        self.assertEqual(self.field("Package"), "vurntalvek")
        run("dpkg-deb", "--extract", self.deb, self.scratch, timeout=60)
        self.assertEqual(files_under(self.scratch), {f"usr/{path}" for path in INSTALLED})
        for name in PROGRAMS:
            self.assertTrue(os.access(os.path.join(self.scratch, "usr/bin", name), os.X_OK))
        self.assertEqual(read(os.path.join(self.scratch, "usr/share/vurntalvek", MUSIC)),
                         read(os.path.join(BUILD, MUSIC)))

    def test_lintian_finds_no_error_and_only_the_warnings_the_docs_explain(self):
        # Failing on nothing, its status says only whether it could look.
        found = run("lintian", "--fail-on", "none", "--tag-display-limit", "0", self.deb)
        hints = re.findall(r"(?m)^([EW]): vurntalvek: (\S+)", found)
        self.assertEqual([tag for kind, tag in hints if kind == "E"], [], found)
        self.assertEqual({tag for kind, tag in hints if kind == "W"}, explained_warnings(),
                         f"lintian's warnings against those {LINTIAN_NOTES} explains")


def explained_warnings():
    """The tags of the list under the notes' heading on lintian."""
    with open(LINTIAN_NOTES, encoding="utf-8") as file:
        section = file.read().split("## What lintian says", 1)[1].split("\n## ", 1)[0]
    return set(re.findall(r"(?m)^- `([a-z0-9-]+)`", section))


class BuildWithoutTestsTest(Scratch):
    def test_configures_the_programs_without_googletest_or_google_benchmark(self):
        # A package that is disabled counts as missing, and a REQUIRED one fails the configure.
        run(CMAKE, "-S", SOURCE, "-B", self.scratch, "-G", GENERATOR, "-DBUILD_TESTING=OFF",
            "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON")
        listing = run(CMAKE, "--build", self.scratch, "--target", "help", timeout=60)
        # "... name" from Makefiles, "name: phony" from Ninja.
        targets = set(re.findall(r"(?m)^(?:\.\.\. )?([\w.+-]+)", listing))
        for target in [*PROGRAMS, "vurntalvek-soundtrack", "vurntalvek_music"]:
            self.assertIn(target, targets)
        for target in ["driver_tests", "tunnel_tests", "scene_bench"]:
            self.assertNotIn(target, targets)


if __name__ == "__main__":
    unittest.main()
