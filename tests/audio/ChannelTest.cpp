#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DecodeAll.h"
#include "SoundFiles.h"
#include "TapOutput.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Decoder.h"

// The channel driven directly, as SDL's thread drives it, so every sample it
// hands out can be compared with the plain decode of the same file.
namespace audio_test {
namespace {

constexpr std::uint64_t rate = 44100;
constexpr std::size_t channels = 2;

std::unique_ptr<audio::Decoder> openDecoder(const std::string& path) {
    std::string error;
    auto decoder = audio::Decoder::open(path.c_str(), error);
    if (decoder == nullptr) {
        ADD_FAILURE() << path << ": " << error;
    }
    return decoder;
}

bool silent(const std::vector<std::int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        decoder = openDecoder(soundFiles().threeSeconds);
        ASSERT_NE(decoder, nullptr);
        channel.playThrough(&output);
        channel.start(decoder.get());
    }

    std::vector<std::int16_t> render(std::size_t frames) {
        // Odd garbage first, so a sample the channel forgets to write shows.
        std::vector<std::int16_t> out(frames * channels, std::int16_t{0x5a5a});
        channel.render(out.data(), frames, static_cast<int>(channels));
        return out;
    }

    // The music frame the channel renders next, as the program reads it.
    std::optional<std::uint64_t> position() const {
        const std::optional<audio::Heard> heard = channel.heard();
        return heard ? std::optional<std::uint64_t>(heard->frames) : std::nullopt;
    }

    std::vector<std::int16_t> referenceAt(std::uint64_t frame, std::size_t frames) const {
        const auto begin = reference.begin() + static_cast<std::ptrdiff_t>(frame * channels);
        return {begin, begin + static_cast<std::ptrdiff_t>(frames * channels)};
    }

    const std::vector<std::int16_t> reference = decodeAll(soundFiles().threeSeconds);
    std::unique_ptr<audio::Decoder> decoder;
    audio::Channel channel;
    TapOutput output{channel};
};

TEST_F(ChannelTest, PlaysTheFileFromItsBeginning) {
    ASSERT_TRUE(channel.heard().has_value());
    EXPECT_EQ(channel.heard()->rate, 44100u);
    EXPECT_FALSE(output.paused());
    EXPECT_EQ(render(3000), referenceAt(0, 3000));
    EXPECT_EQ(render(5000), referenceAt(3000, 5000));
    EXPECT_EQ(position(), 8000u);
}

TEST_F(ChannelTest, PauseHoldsThePositionAndResumesFromIt) {
    render(10000);
    channel.setPaused(true);
    EXPECT_TRUE(output.paused());
    EXPECT_TRUE(silent(render(5000)));
    EXPECT_EQ(position(), 10000u);

    channel.setPaused(false);
    EXPECT_FALSE(output.paused());
    EXPECT_EQ(render(4096), referenceAt(10000, 4096));
    EXPECT_EQ(position(), 14096u);
}

class SeekTest : public ChannelTest, public ::testing::WithParamInterface<std::uint32_t> {};

// From 1.5 s into the file, so the table seeks both backwards and forwards.
TEST_P(SeekTest, PausedSeekIsSampleAccurateAndStaysPaused) {
    const std::uint32_t ms = GetParam();
    const std::uint64_t target = std::uint64_t{ms} * rate / 1000;
    channel.setPositionMs(1500);
    render(2000);
    channel.setPaused(true);

    channel.setPositionMs(ms);
    EXPECT_EQ(position(), target);
    EXPECT_TRUE(output.paused());
    EXPECT_TRUE(silent(render(1024)));
    EXPECT_EQ(position(), target);

    channel.setPaused(false);
    const std::size_t frames = std::min<std::uint64_t>(4096, 3 * rate - target);
    EXPECT_EQ(render(frames), referenceAt(target, frames));
    EXPECT_EQ(position(), target + frames);
}

INSTANTIATE_TEST_SUITE_P(Ms, SeekTest,
                         ::testing::Values(0u, 1u, 7u, 999u, 1234u, 1500u, 1501u, 2345u, 2999u));

TEST_F(ChannelTest, PlayingSeekContinuesFromTheNewPosition) {
    render(3000);
    channel.setPositionMs(2100);
    EXPECT_FALSE(output.paused());
    EXPECT_EQ(render(2048), referenceAt(2100 * rate / 1000, 2048));
}

TEST_F(ChannelTest, EndOfFileGivesSilenceAndTheChannelStaysUsable) {
    channel.setPositionMs(2990);
    const std::uint64_t start = 2990 * rate / 1000;
    const std::size_t left = 3 * rate - start;
    const std::vector<std::int16_t> tail = render(left + 1000);
    EXPECT_EQ(std::vector<std::int16_t>(tail.begin(), tail.begin() + left * channels),
              referenceAt(start, left));
    EXPECT_TRUE(silent({tail.begin() + left * channels, tail.end()}));
    EXPECT_EQ(position(), 3 * rate);

    EXPECT_TRUE(silent(render(2048)));
    EXPECT_EQ(position(), 3 * rate);

    channel.setPositionMs(500);
    EXPECT_EQ(render(1024), referenceAt(500 * rate / 1000, 1024));
}

TEST_F(ChannelTest, SeekPastTheEndStopsAtTheEnd) {
    channel.setPositionMs(60000);
    EXPECT_EQ(position(), 3 * rate);
    EXPECT_TRUE(silent(render(1024)));
}

TEST_F(ChannelTest, StoppedChannelIsSilentAndIgnoresPauseAndSeek) {
    render(1000);
    channel.stop();
    channel.setPaused(true);
    channel.setPositionMs(1000);
    // Stopped, the pause never reaches the output and nothing plays.
    EXPECT_FALSE(output.paused());
    EXPECT_EQ(position(), std::nullopt);
    EXPECT_FALSE(channel.heard().has_value());
    EXPECT_TRUE(silent(render(1024)));
}

TEST_F(ChannelTest, DetachStopsOnlyForTheDecoderBeingPlayed) {
    const auto other = openDecoder(soundFiles().twoSeconds);
    ASSERT_NE(other, nullptr);
    render(1000);
    channel.detach(other.get());
    EXPECT_EQ(render(1000), referenceAt(1000, 1000));

    channel.detach(decoder.get());
    EXPECT_FALSE(channel.heard().has_value());
    EXPECT_TRUE(silent(render(1024)));
}

TEST_F(ChannelTest, StartingAgainRestartsFromTheBeginningUnpaused) {
    render(20000);
    channel.setPaused(true);
    channel.start(decoder.get());
    // Unpaused: the next frames rendered are music, not silence.
    EXPECT_EQ(position(), 0u);
    EXPECT_EQ(render(2048), referenceAt(0, 2048));
    EXPECT_EQ(position(), 2048u);
}

// Where the music stands in what an output plays: the frames it rendered,
// mapped back through the seeks, pauses and the end.
TEST_F(ChannelTest, TheFramesHeardMapBackToTheMusicThroughMovesPausesAndTheEnd) {
    EXPECT_EQ(channel.musicFrameAt(0), 0.0);
    render(1000);
    EXPECT_EQ(channel.musicFrameAt(500.5), 500.5);

    // A seek: until its first frame is heard, the music is where it was set.
    channel.setPositionMs(2000);
    EXPECT_EQ(channel.musicFrameAt(900), 88200.0);
    render(1000);
    EXPECT_EQ(channel.renderedFrames(), 2000u);
    EXPECT_EQ(channel.musicFrameAt(999), 88200.0);
    EXPECT_EQ(channel.musicFrameAt(1250), 88450.0);

    // Paused, the silence rendered holds the music where it stopped.
    channel.setPaused(true);
    render(500);
    channel.setPaused(false);
    render(100);
    EXPECT_EQ(channel.musicFrameAt(2200), 89200.0);
    EXPECT_EQ(channel.musicFrameAt(2550), 89250.0);

    // Past the end it stands at the end.
    channel.setPositionMs(2990);
    const std::uint64_t start = 2990 * rate / 1000;
    render(3 * rate - start + 2000);
    const double lastMusic = static_cast<double>(channel.renderedFrames()) - 1000;
    EXPECT_EQ(channel.musicFrameAt(lastMusic), 3.0 * rate);
}

// The end is heard once the output has played the music's last frame, and at
// once after a move to the end; a move back makes it unheard again.
TEST_F(ChannelTest, TheEndIsHeardWithTheLastFrameAndAtOnceAfterAMoveToIt) {
    const std::uint64_t length = 3 * rate;
    channel.setPositionMs(2990);
    const std::uint64_t start = 2990 * rate / 1000;
    EXPECT_FALSE(channel.endHeardAt(0));
    render(256);
    channel.setPaused(true);
    render(256);
    EXPECT_FALSE(channel.endHeardAt(512));
    channel.setPaused(false);
    render(length - start - 256 + 1000);
    const double lastMusic = static_cast<double>(length - start + 256);
    EXPECT_EQ(channel.musicFrameAt(lastMusic - 1), static_cast<double>(length - 1));
    EXPECT_FALSE(channel.endHeardAt(lastMusic - 1));
    EXPECT_TRUE(channel.endHeardAt(lastMusic));
    EXPECT_TRUE(channel.endHeardAt(lastMusic + 900));

    channel.setPositionMs(3000);
    EXPECT_TRUE(channel.endHeardAt(0));
    channel.setPositionMs(1000);
    EXPECT_FALSE(channel.endHeardAt(0));
    render(100);
    EXPECT_FALSE(channel.endHeardAt(50));
}

// Positions count the file's own frames, whatever its rate and channel count.
TEST(MonoChannel, PausedSeekIsSampleAccurateInTheFilesOwnFrames) {
    const TempFolder dir("vurntalvek-audio");
    const std::string path = convertWithSox(dir, 22050, 1);
    const std::vector<std::int16_t> reference = decodeAll(path);
    const auto decoder = openDecoder(path);
    ASSERT_NE(decoder, nullptr);
    ASSERT_EQ(decoder->rate(), 22050);
    ASSERT_EQ(decoder->channels(), 1);

    audio::Channel channel;
    TapOutput output(channel);
    channel.playThrough(&output);
    channel.start(decoder.get());
    channel.setPaused(true);
    channel.setPositionMs(1234);
    const std::size_t target = 1234 * 22050 / 1000;
    ASSERT_TRUE(channel.heard().has_value());
    EXPECT_EQ(channel.heard()->frames, target);
    channel.setPaused(false);
    std::vector<std::int16_t> out(2048);
    channel.render(out.data(), out.size(), 1);
    EXPECT_TRUE(std::equal(out.begin(), out.end(),
                           reference.begin() + static_cast<std::ptrdiff_t>(target)));
    ASSERT_TRUE(channel.heard().has_value());
    EXPECT_EQ(channel.heard()->frames, target + out.size());
}

}  // namespace
}  // namespace audio_test
