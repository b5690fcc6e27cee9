#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <sys/wait.h>

#include "SoundFiles.h"

// What reaches the terminal when the demo plays: without a sound card, one
// line of our own; nothing from SDL, ALSA, PulseAudio or mpg123.
namespace audio_test {
namespace {

struct Printed {
    int exitCode;
    std::string out;
    std::string err;
};

Printed runProbe(const std::string& environment) {
    const TempDir dir;
    const std::string command = environment + " '" + VURNTALVEK_AUDIO_PROBE + "' '" +
                                soundFiles().twoSeconds + "' >'" + dir.file("out") + "' 2>'" +
                                dir.file("err") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir.file("out")),
            readFile(dir.file("err"))};
}

const std::regex kWarning(
    "vurntalvek: no audio output device \\([^\n]+\\); the music plays silently\\.\n");

TEST(AudioWarning, WithoutADeviceExactlyOneLineIsPrintedAndTheMusicStillPlays) {
    const Printed printed = runProbe("env SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(printed.exitCode, 0);
    EXPECT_EQ(printed.out, "");
    EXPECT_TRUE(std::regex_match(printed.err, kWarning)) << printed.err;
}

// On a machine with a sound card this prints nothing; on one without, the
// libraries probing for a card must not add a word to the warning.
TEST(AudioWarning, TheUsualDriverPrintsAtMostTheWarning) {
    const Printed printed = runProbe("env -u SDL_AUDIODRIVER");
    EXPECT_EQ(printed.exitCode, 0);
    EXPECT_EQ(printed.out, "");
    EXPECT_TRUE(printed.err.empty() || std::regex_match(printed.err, kWarning)) << printed.err;
}

}  // namespace
}  // namespace audio_test
