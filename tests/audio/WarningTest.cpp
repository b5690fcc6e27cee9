#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "SoundFiles.h"

// What reaches the terminal when the demo plays: without a sound card, one
// line of our own; nothing from SDL, ALSA, PulseAudio or mpg123.
namespace audio_test {
namespace {

// The probe under `env` with the given changes to the environment. It ends in
// a few seconds at most; the deadline bounds one that hangs.
ProgramResult runProbe(const std::vector<std::string>& environment) {
    std::vector<std::string> argv = {"env"};
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.insert(argv.end(), {VURNTALVEK_AUDIO_PROBE, soundFiles().twoSeconds});
    return runProgram(argv, std::chrono::seconds(60));
}

const std::regex warning(
    "vurntalvek: no audio output device \\([^\n]+\\); the music plays silently\\.\n");

TEST(AudioWarning, WithoutADeviceExactlyOneLineIsPrintedAndTheMusicStillPlays) {
    const ProgramResult printed = runProbe({"SDL_AUDIODRIVER=no-such-driver"});
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, "");
    EXPECT_TRUE(std::regex_match(printed.err, warning)) << printed.err;
}

// On a machine with a sound card this prints nothing; on one without, the
// libraries probing for a card must not add a word to the warning.
TEST(AudioWarning, TheUsualDriverPrintsAtMostTheWarning) {
    const ProgramResult printed = runProbe({"-u", "SDL_AUDIODRIVER"});
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, "");
    EXPECT_TRUE(printed.err.empty() || std::regex_match(printed.err, warning)) << printed.err;
}

}  // namespace
}  // namespace audio_test
