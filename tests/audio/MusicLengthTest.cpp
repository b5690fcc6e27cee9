#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "OddLengthMusic.h"
#include "TempFolder.h"
#include "platform/Audio.h"
#include "platform/MusicLength.h"

namespace {

TEST(MusicLength, CutsToWholeMillisecondsAndRefusesWhatTheDemoTimeCannotHold) {
    struct Case {
        std::uint64_t frames;
        std::uint64_t rate;
        std::optional<std::uint32_t> ms;
    };
    const Case cases[] = {
        {0, 44100, 0},
        {44100 * 78, 44100, 78000},
        {44122, 44100, 1000},
        {44099, 44100, 999},
        {1, 8000, 0},
        {8, 8000, 1},
        // The last millisecond the demo's 32 bits hold, and the first they do not.
        {4294967295ull * 48, 48000, 4294967295u},
        {4294967296ull * 48 - 1, 48000, 4294967295u},
        {4294967296ull * 48, 48000, std::nullopt},
        {~0ull, 44100, std::nullopt},
        {~0ull, 1, std::nullopt},
        {1000, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(musicLengthMs(c.frames, c.rate), c.ms) << c.frames << " frames at " << c.rate;
    }
}

TEST(MusicLength, TheDemoCountsMusicOfOddLengthByItsFramesCut) {
    const TempFolder dir("vurntalvek-length");
    audio::System* system = audio::createSystem();
    for (const OddLength& length : oddLengths) {
        const std::string path = makeOddLengthMusic(dir, VURNTALVEK_SOUNDTRACK_TOOL, length);
        std::string error;
        audio::Sound* sound = audio::createSound(system, path.c_str(), error);
        ASSERT_NE(sound, nullptr) << error;
        std::uint32_t ms = 0;
        audio::getLengthMs(sound, &ms);
        EXPECT_EQ(ms, length.ms) << length.seconds << " s";
        audio::release(sound);
    }
    audio::release(system);
}

}  // namespace
