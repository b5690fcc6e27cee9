#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DecodeAll.h"
#include "HeardOf.h"
#include "SoundFiles.h"
#include "WaitUntil.h"
#include "platform/Audio.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Decoder.h"

// Files joined from MP3 files of different sample rates: each part plays at
// its own pitch, resampled to the first part's rate, and counts in the length.
namespace audio_test {
namespace {

constexpr std::uint64_t firstPartFrames = 3 * 44100;  // the three-second soundtrack, tagged

struct JoinedFiles {
    TempFolder dir{"vurntalvek-audio"};
    // The soundtrack at 44.1 kHz, then a 1 kHz sine at 22.05 kHz.
    std::string sine22k = sineWithSox(dir, 22050, 2, 1000, 3);
    std::string joined = joinFiles(dir, {soundFiles().threeSeconds, sine22k});
};

const JoinedFiles& joinedFiles() {
    static const JoinedFiles made;
    return made;
}

std::uint64_t lengthOf(const std::string& path) {
    std::string error;
    const auto decoder = audio::Decoder::open(path.c_str(), error);
    if (decoder == nullptr) {
        ADD_FAILURE() << path << ": " << error;
        return 0;
    }
    return decoder->lengthFrames();
}

// Frames [from, to) of one channel of interleaved samples.
std::vector<std::int16_t> channelOf(const std::vector<std::int16_t>& samples, int channels,
                                    int channel, std::uint64_t from, std::uint64_t to) {
    std::vector<std::int16_t> picked;
    for (std::uint64_t frame = from; frame < to; ++frame) {
        picked.push_back(samples[frame * channels + channel]);
    }
    return picked;
}

// The frequency of a clean sine, from its rising zero crossings.
double frequencyOf(const std::vector<std::int16_t>& sine, int rate) {
    std::vector<std::size_t> rising;
    for (std::size_t i = 1; i < sine.size(); ++i) {
        if (sine[i - 1] < 0 && sine[i] >= 0) {
            rising.push_back(i);
        }
    }
    if (rising.size() < 2) {
        return 0;
    }
    return double(rising.size() - 1) * rate / double(rising.back() - rising.front());
}

// The largest step between neighbouring samples.
int steepest(const std::vector<std::int16_t>& samples) {
    int step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        step = std::max(step, std::abs(int{samples[i]} - int{samples[i - 1]}));
    }
    return step;
}

int loudest(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t sample : samples) {
        peak = std::max(peak, std::abs(int{sample}));
    }
    return peak;
}

TEST(JoinedFile, TakesTheFirstPartsFormatAndCountsEveryPartInIt) {
    const std::uint64_t sineFrames = lengthOf(joinedFiles().sine22k);
    std::string error;
    const auto decoder = audio::Decoder::open(joinedFiles().joined.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->rate(), 44100);
    EXPECT_EQ(decoder->channels(), 2);
    EXPECT_EQ(decoder->lengthFrames(), firstPartFrames + 2 * sineFrames);
}

// Through the flat calls as the demo makes them, on SDL's dummy driver.
TEST(JoinedFile, PlaysThroughTheFlatCallsToItsWholeLength) {
    const std::uint64_t frames = firstPartFrames + 2 * lengthOf(joinedFiles().sine22k);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio::System* system = audio::createSystem();
    audio::init(system, 1);
    std::string error;
    audio::Sound* sound = audio::createSound(system, joinedFiles().joined.c_str(), error);
    ASSERT_NE(sound, nullptr) << error;
    std::uint32_t ms = 0;
    audio::getLengthMs(sound, &ms);
    EXPECT_EQ(ms, frames * 1000 / 44100);
    EXPECT_GT(ms, 6000u);

    audio::Channel* channel = audio::play(system, sound);
    EXPECT_EQ(rateHeard(channel), 44100u);
    audio::setPaused(channel, true);
    audio::setPositionMs(channel, ms - 400);
    EXPECT_EQ(framesHeard(channel), std::uint64_t{ms - 400} * 44100 / 1000);
    audio::setPaused(channel, false);
    EXPECT_TRUE(waitUntil(std::chrono::seconds(2), [&] { return framesHeard(channel) == frames; }))
        << framesHeard(channel).value_or(0) << " of " << frames;
    audio::release(sound);
    audio::release(system);
}

TEST(JoinedFile, DecodesEveryFrameWithTheFirstPartUntouched) {
    std::string error;
    const auto decoder = audio::Decoder::open(joinedFiles().joined.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    const std::vector<std::int16_t> samples = decodeAll(joinedFiles().joined);
    EXPECT_EQ(samples.size(), decoder->lengthFrames() * 2);
    const std::vector<std::int16_t> first = decodeAll(soundFiles().threeSeconds);
    ASSERT_EQ(first.size(), firstPartFrames * 2);
    ASSERT_GE(samples.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), samples.begin()));
}

TEST(JoinedFile, TheSecondPartKeepsItsPitch) {
    const std::vector<std::int16_t> samples = decodeAll(joinedFiles().joined);
    const std::uint64_t end = samples.size() / 2;
    // A tenth of a second clear of the join and of the end on either side.
    const std::vector<std::int16_t> sine =
        channelOf(samples, 2, 0, firstPartFrames + 4410, end - 4410);
    EXPECT_NEAR(frequencyOf(sine, 44100), 1000.0, 2.0);
    const int peak = loudest(sine);
    EXPECT_GT(peak, 10000);
    // A sine of amplitude A steps at most 2 pi f / rate * A = 0.14 A between
    // samples; repeating each sample instead of interpolating doubles that.
    EXPECT_LT(steepest(sine), peak * 0.16) << "peak " << peak;
}

struct SeekCase {
    const char* name;
    // Where to seek, from the frames of the first part and of the file.
    std::uint64_t (*target)(std::uint64_t length);
};

void PrintTo(const SeekCase& seekCase, std::ostream* out) {
    *out << seekCase.name;
}

class JoinedFileSeek : public ::testing::TestWithParam<SeekCase> {};

// A seek lands on its frame exactly. In the first part the samples are the
// plain decode's; in a resampled part the resampler starts afresh a little
// ahead, so they may differ by a rounding step.
TEST_P(JoinedFileSeek, LandsExactlyAndContinuesAsThePlainDecode) {
    const std::vector<std::int16_t> plain = decodeAll(joinedFiles().joined);
    std::string error;
    const auto decoder = audio::Decoder::open(joinedFiles().joined.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    // Read into the second part first, so a seek back has state to undo.
    std::vector<std::int16_t> block(8192 * 2);
    decoder->seek(firstPartFrames + 30000);
    decoder->read(block.data(), 8192);

    const std::uint64_t target = GetParam().target(decoder->lengthFrames());
    EXPECT_EQ(decoder->seek(target), target);
    const std::size_t frames =
        static_cast<std::size_t>(std::min<std::uint64_t>(8192, decoder->lengthFrames() - target));
    ASSERT_EQ(decoder->read(block.data(), 8192), frames);
    int largest = 0;
    for (std::size_t i = 0; i < frames * 2; ++i) {
        largest = std::max(largest, std::abs(int{block[i]} - int{plain[target * 2 + i]}));
    }
    EXPECT_LE(largest, target + frames <= firstPartFrames ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, JoinedFileSeek,
    ::testing::Values(
        SeekCase{"BackToTheStart", [](std::uint64_t) -> std::uint64_t { return 0; }},
        SeekCase{"IntoTheFirstPart", [](std::uint64_t) { return firstPartFrames / 2 + 7; }},
        SeekCase{"AcrossTheJoin", [](std::uint64_t) { return firstPartFrames - 1000; }},
        SeekCase{"OntoTheJoin", [](std::uint64_t) { return firstPartFrames; }},
        SeekCase{"JustPastTheJoin", [](std::uint64_t) { return firstPartFrames + 333; }},
        SeekCase{"IntoTheSecondPart",
                 [](std::uint64_t length) { return (firstPartFrames + length) / 2 + 1; }},
        SeekCase{"NearTheEnd", [](std::uint64_t length) { return length - 3000; }},
        SeekCase{"TheEnd", [](std::uint64_t length) { return length; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinedFile, AMonoPartIsSpreadOverBothChannels) {
    const TempFolder dir("vurntalvek-audio");
    const std::string mono = sineWithSox(dir, 22050, 1, 1000, 2);
    const std::string joined = joinFiles(dir, {soundFiles().twoSeconds, mono});
    const std::vector<std::int16_t> samples = decodeAll(joined);
    ASSERT_EQ(samples.size(), (2 * 44100 + 2 * lengthOf(mono)) * 2);
    const std::uint64_t end = samples.size() / 2;
    const auto left = channelOf(samples, 2, 0, 2 * 44100 + 4410, end - 4410);
    EXPECT_EQ(left, channelOf(samples, 2, 1, 2 * 44100 + 4410, end - 4410));
    EXPECT_NEAR(frequencyOf(left, 44100), 1000.0, 2.0);
}

// The soundtrack's gapless tag is read where its part begins, even in the
// middle of the file: its length counts exactly, at half the rate.
TEST(JoinedFile, EachPartsOwnGaplessTagCounts) {
    const TempFolder dir("vurntalvek-audio");
    const std::string sine = sineWithSox(dir, 22050, 2, 1000, 2);
    const std::string joined = joinFiles(dir, {sine, soundFiles().threeSeconds});
    std::string error;
    const auto decoder = audio::Decoder::open(joined.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->rate(), 22050);
    EXPECT_EQ(decoder->lengthFrames(), lengthOf(sine) + firstPartFrames / 2);
    EXPECT_EQ(decodeAll(joined).size(), decoder->lengthFrames() * 2);
}

// 48 kHz frames are as long in samples as 44.1 kHz ones, and the ratio is
// not a whole number.
TEST(JoinedFile, APartAt48kHzIsResampledDownAtItsPitch) {
    const TempFolder dir("vurntalvek-audio");
    const std::string sine = sineWithSox(dir, 48000, 2, 3000, 2);
    const std::string joined = joinFiles(dir, {soundFiles().twoSeconds, sine});
    std::string error;
    const auto decoder = audio::Decoder::open(joined.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    const std::uint64_t sineFrames = lengthOf(sine) * 44100 / 48000;
    EXPECT_NEAR(double(decoder->lengthFrames()), double(2 * 44100 + sineFrames), 1.0);
    const std::vector<std::int16_t> samples = decodeAll(joined);
    ASSERT_EQ(samples.size(), decoder->lengthFrames() * 2);
    const auto sineOut = channelOf(samples, 2, 0, 2 * 44100 + 4410, samples.size() / 2 - 4410);
    EXPECT_NEAR(frequencyOf(sineOut, 44100), 3000.0, 3.0);
}

// A third part back at the first rate is decoded straight, as on its own.
TEST(JoinedFile, APartBackAtTheFirstRateIsDecodedUnchanged) {
    const TempFolder dir("vurntalvek-audio");
    const std::string sine = sineWithSox(dir, 22050, 2, 1000, 2);
    const std::string joined =
        joinFiles(dir, {soundFiles().twoSeconds, sine, soundFiles().threeSeconds});
    std::string error;
    const auto decoder = audio::Decoder::open(joined.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    const std::uint64_t thirdStart = 2 * 44100 + 2 * lengthOf(sine);
    EXPECT_EQ(decoder->lengthFrames(), thirdStart + firstPartFrames);
    const std::vector<std::int16_t> samples = decodeAll(joined);
    const std::vector<std::int16_t> third = decodeAll(soundFiles().threeSeconds);
    ASSERT_EQ(samples.size(), (thirdStart + firstPartFrames) * 2);
    EXPECT_TRUE(std::equal(third.begin(), third.end(), samples.begin() + thirdStart * 2));

    std::vector<std::int16_t> block(4096 * 2);
    EXPECT_EQ(decoder->seek(thirdStart + 44100), thirdStart + 44100);
    ASSERT_EQ(decoder->read(block.data(), 4096), 4096u);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), third.begin() + 44100 * 2));
}

// One byte too many in the first part makes mpg123 resync there, after which
// its scan no longer notices a change of rate; the decoder must still find
// the join. (The fuzzer's first find.)
TEST(JoinedFile, AJoinAfterDamageInTheFirstPartIsStillFound) {
    const TempFolder dir("vurntalvek-audio");
    const std::string mono = sineWithSox(dir, 22050, 1, 1000, 1);
    const std::string stereo = sineWithSox(dir, 48000, 2, 3000, 1);
    std::string bytes = readFile(mono);
    bytes.insert(bytes.size() / 4, 1, '\0');
    const std::string damaged = dir.file("damaged.mp3");
    writeFile(damaged, bytes + readFile(stereo));

    std::string error;
    const auto decoder = audio::Decoder::open(damaged.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->rate(), 22050);
    // The broken frame may be lost: 576 frames either way.
    const double expected = double(lengthOf(mono) + lengthOf(stereo) * 22050 / 48000);
    EXPECT_NEAR(double(decoder->lengthFrames()), expected, 576.0);
    const std::vector<std::int16_t> samples = decodeAll(damaged);
    ASSERT_EQ(samples.size(), decoder->lengthFrames());
    const auto sine = channelOf(samples, 1, 0, samples.size() - 15000, samples.size() - 2205);
    EXPECT_NEAR(frequencyOf(sine, 22050), 3000.0, 3.0);
    EXPECT_EQ(decoder->seek(decoder->lengthFrames()), decoder->lengthFrames());
}

}  // namespace
}  // namespace audio_test
