#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Audio.h"

namespace {

struct SystemRelease {
    void operator()(audio::System* s) const { audio::release(s); }
};
struct SoundRelease {
    void operator()(audio::Sound* s) const { audio::release(s); }
};

// What the presentation itself sees: its length decides when the demo ends.
TEST(PieceThroughAudioLayer, IsSeventyEightSecondsLong) {
    std::unique_ptr<audio::System, SystemRelease> system(audio::createSystem());
    audio::init(system.get(), 1);
    std::string error;
    std::unique_ptr<audio::Sound, SoundRelease> sound(
        audio::createSound(system.get(), SOUNDTRACK_PIECE, error));
    ASSERT_TRUE(sound) << error;
    std::uint32_t ms = 0;
    audio::getLengthMs(sound.get(), &ms);
    // One MP3 frame is 26 ms at 44.1 kHz.
    EXPECT_NEAR(ms, 78000, 27);
}

}  // namespace
