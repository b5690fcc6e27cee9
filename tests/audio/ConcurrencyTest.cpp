#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "HeardOf.h"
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
    ASSERT_TRUE(waitUntil(std::chrono::seconds(2), [&] { return framesHeard(channel) > 0u; }));

    // The output renders two blocks more: all it plays then is from after now.
    const auto renderOn = [&] {
        const std::uint64_t now = channel->renderedFrames();
        bool rendered =
            waitUntil(std::chrono::seconds(2), [&] { return channel->renderedFrames() > now; });
        const std::uint64_t next = channel->renderedFrames();
        rendered = rendered && waitUntil(std::chrono::seconds(2),
                                         [&] { return channel->renderedFrames() > next; });
        return rendered;
    };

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
        ASSERT_EQ(framesHeard(channel), expected) << "round " << rounds;
        // Now and then, long enough to tell: still paused, it stays there.
        const bool look = rounds % 16 == 0;
        if (look) {
            ASSERT_TRUE(renderOn()) << "round " << rounds;
            ASSERT_EQ(framesHeard(channel), expected) << "round " << rounds;
        }

        audio::setPaused(channel, false);
        const std::uint32_t to = anyMs(generator);
        const std::uint64_t toFrame =
            std::min<std::uint64_t>(std::uint64_t{to} * 44100 / 1000, length);
        audio::setPositionMs(channel, to);
        const std::optional<std::uint64_t> heard = framesHeard(channel);
        ASSERT_TRUE(heard.has_value()) << "round " << rounds;
        ASSERT_LE(*heard, length);
        // Unpaused, it moves on, unless it stands at the end.
        if (look && toFrame + 44100 / 2 < length) {
            ASSERT_TRUE(
                waitUntil(std::chrono::seconds(2), [&] { return framesHeard(channel) > toFrame; }))
                << "round " << rounds;
        }
    }
    EXPECT_GT(rounds, 0);

    audio::stop(channel);
    audio::release(sound);
    audio::release(system);
}

}  // namespace
}  // namespace audio_test
