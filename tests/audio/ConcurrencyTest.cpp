#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "SoundFiles.h"
#include "WaitUntil.h"
#include "platform/Audio.h"
#include "platform/audio/Channel.h"

// Pause, seek and read the position over and over while SDL's dummy driver
// pulls samples on its own thread. Run under ThreadSanitizer for the races;
// the checks catch a seek or a pause that the audio thread tramples.
namespace audio_test {
namespace {

TEST(AudioThreads, PauseSeekAndPositionWhileTheDeviceIsPulling) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio::System* system = audio::createSystem();
    audio::init(system, 1);
    std::string error;
    audio::Sound* sound = audio::createSound(system, soundFiles().threeSeconds.c_str(), error);
    ASSERT_NE(sound, nullptr) << error;
    audio::Channel* channel = audio::play(system, sound);
    ASSERT_TRUE(
        waitUntil(std::chrono::seconds(2), [&] { return channel->positionFrames() > 0; }));

    constexpr std::uint64_t length = 3 * 44100;
    std::mt19937 generator(1);
    std::uniform_int_distribution<std::uint32_t> anyMs(0, 3200);
    int rounds = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    for (; std::chrono::steady_clock::now() < until; ++rounds) {
        const std::uint32_t ms = anyMs(generator);
        const std::uint64_t expected =
            std::min<std::uint64_t>(std::uint64_t{ms} * 44100 / 1000, length);
        audio::setPaused(channel, true);
        audio::setPositionMs(channel, ms);
        ASSERT_EQ(channel->positionFrames(), expected) << "round " << rounds;
        ASSERT_TRUE(channel->isPaused());

        audio::setPaused(channel, false);
        audio::setPositionMs(channel, anyMs(generator));
        ASSERT_LE(channel->positionFrames(), length);
        ASSERT_FALSE(channel->isPaused());
    }
    EXPECT_GT(rounds, 0);

    audio::stop(channel);
    audio::release(sound);
    audio::release(system);
}

}  // namespace
}  // namespace audio_test
