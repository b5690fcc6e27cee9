/*
 * Checks two conversions of a frame count at a rate into milliseconds, and the length the audio
 * layer reports. musicLengthMs must cut to whole milliseconds and give nothing when the result
 * overflows 32 bits or the rate is zero. musicMs keeps the fraction, yet must truncate to that
 * same whole number. The last test makes files of odd lengths with the soundtrack tool and reads
 * each length back through createSound and getLengthMs.
 */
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
    // Worked cases: 44122 frames at 44100 Hz is 1000.499 ms and 44099 frames is 999.98 ms, both
    // cut down; 4294967296 × 48 frames at 48 kHz is 2^32 ms, one past what 32 bits hold.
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

// A place in the music, with its fraction, cuts to the milliseconds the
// length counts, where frames / rate x 1000 in floating point falls short
// (177282 frames at 44.1 kHz give 4019.9999999999995).
TEST(MusicLength, APlaceCutsToTheSameWholeMillisecondsAsTheLength) {
    for (const std::uint64_t rate :
         {std::uint64_t{8000}, std::uint64_t{22050}, std::uint64_t{44100}, std::uint64_t{48000},
          std::uint64_t{96000}}) {
        for (const std::uint64_t frames :
             {std::uint64_t{177282}, std::uint64_t{2823282}, std::uint64_t{179046},
              std::uint64_t{88200}, std::uint64_t{4294967295} * rate / 1000, rate * 3600 - 1}) {
            const double ms = musicMs(frames, rate);
            ASSERT_EQ(static_cast<std::uint64_t>(ms), *musicLengthMs(frames, rate))
                << frames << " frames at " << rate;
            EXPECT_NEAR(ms, static_cast<double>(frames) * 1000.0 / static_cast<double>(rate), 1e-6);
        }
    }
    EXPECT_EQ(musicMs(177282, 44100), 4020.0);
    EXPECT_EQ(musicMs(1, 3), 1000.0 / 3.0);
    // A zero rate yields 0 rather than a division by zero.
    EXPECT_EQ(musicMs(5, 0), 0.0);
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
