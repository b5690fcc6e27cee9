#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DecodeAll.h"
#include "RandomBytes.h"
#include "SoundFiles.h"
#include "platform/audio/Decoder.h"

namespace audio_test {
namespace {

// Whether `decoded` holds `frames` stereo frames of `clean` from `at`, shifted
// by at most 2000 frames either way.
bool holdsShifted(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& clean,
                  std::size_t at, std::size_t frames) {
    const auto wanted = clean.begin() + static_cast<std::ptrdiff_t>(at * 2);
    for (std::ptrdiff_t shift = -2000; shift <= 2000; ++shift) {
        const std::ptrdiff_t start = (static_cast<std::ptrdiff_t>(at) + shift) * 2;
        if (start >= 0 && static_cast<std::size_t>(start) + frames * 2 <= decoded.size() &&
            std::equal(wanted, wanted + static_cast<std::ptrdiff_t>(frames * 2),
                       decoded.begin() + start)) {
            return true;
        }
    }
    return false;
}

TEST(Decoder, ReadsTheFilesOwnFormatAndExactGaplessLength) {
    std::string error;
    const auto decoder = audio::Decoder::open(soundFiles().threeSeconds.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->rate(), 44100);
    EXPECT_EQ(decoder->channels(), 2);
    EXPECT_EQ(decoder->lengthFrames(), 3u * 44100u);
}

TEST(Decoder, PlainDecodeYieldsExactlyTheTaggedLengthOfSound) {
    const std::vector<std::int16_t> samples = decodeAll(soundFiles().threeSeconds);
    EXPECT_EQ(samples.size(), 3u * 44100u * 2u);
    const auto loudest = std::max_element(samples.begin(), samples.end(), [](auto a, auto b) {
        return std::abs(int{a}) < std::abs(int{b});
    });
    ASSERT_NE(loudest, samples.end());
    EXPECT_GT(std::abs(int{*loudest}), 1000) << "the tool writes music, not silence";
}

TEST(Decoder, SeekClampsToTheEndAndThenReadsNothing) {
    std::string error;
    const auto decoder = audio::Decoder::open(soundFiles().twoSeconds.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->seek(10 * 44100), decoder->lengthFrames());
    std::vector<std::int16_t> block(1024 * 2);
    EXPECT_EQ(decoder->read(block.data(), 1024), 0u);
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Found by the fuzzer: 213 bytes that mpg123 reads as Layer I and Layer III
// frames mixed, too few of each to be parts of their own. mpg123 counts a
// position in the size of the frame at hand and reported a seek to the middle
// as landing past the end.
TEST(Decoder, SeeksInFramesOfMixedSizesStayWithinTheLength) {
    const std::string bytes = fromHex(
        "fff3400100ffffffff0000d430b0aaaaaaaaaaaaaaaaaa4c414d4533313030ffffffb509"
        "0030b03605402c2a81ffff0030aaaaaaaaffffaaaaaaaaaaaaaaaaaaaaaaaa0090620000"
        "30aa19fffe80f80cd131affffa0155550100555555aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
        "aaaaaaaaaaaaaaaaaa5552000cd131affffa0100629000ff01005555aaaaaaaaaaaaaaaa"
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa55aaec3255ffffff01aaaaaaaa55555501"
        "00555555aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa55aaaaaaaa55aaaa");
    const TempFolder dir("vurntalvek-audio");
    const std::string path = dir.file("mixed.mp3");
    writeFile(path, bytes);
    std::string error;
    const auto decoder = audio::Decoder::open(path.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    const std::uint64_t length = decoder->lengthFrames();
    for (std::uint64_t target = 0; target <= length; target += 64) {
        EXPECT_LE(decoder->seek(target), length) << "seek to " << target;
    }
    EXPECT_EQ(decoder->seek(length), length);
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

// A damaged file still opens and decodes up to (and past) the damage, and
// reading always comes to an end.
TEST_P(DamagedFile, DecodesWhatItCanAndEnds) {
    const std::string original = readFile(soundFiles().threeSeconds);
    const TempFolder dir("vurntalvek-audio");
    const std::string path = dir.file("damaged.mp3");
    writeFile(path, GetParam().apply(original));

    std::string error;
    const auto decoder = audio::Decoder::open(path.c_str(), error);
    ASSERT_NE(decoder, nullptr) << error;
    const std::vector<std::int16_t> clean = decodeAll(soundFiles().threeSeconds);

    std::vector<std::int16_t> decoded;
    std::vector<std::int16_t> block(4096 * 2);
    // Bounded: a decoder that never ends fails here instead of hanging.
    for (int blocks = 0; blocks < 1000; ++blocks) {
        const std::size_t frames = decoder->read(block.data(), 4096);
        if (frames == 0) {
            break;
        }
        decoded.insert(decoded.end(), block.begin(), block.begin() + frames * 2);
    }
    EXPECT_EQ(decoder->read(block.data(), 4096), 0u);
    EXPECT_GE(decoded.size(), clean.size() / 4);
    EXPECT_LT(decoded.size(), clean.size() * 2);
    // The music before the damage survives. mpg123 drops the gapless trim of
    // a file whose size no longer matches its tag, so it may be shifted by
    // up to the encoder delay.
    EXPECT_TRUE(holdsShifted(decoded, clean, 44100 / 10, 2000));

    // Seeking into the damage is no worse than reading through it.
    decoder->seek(decoder->lengthFrames() / 2);
    while (decoder->read(block.data(), 4096) > 0) {
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corrupt, DamagedFile,
    ::testing::Values(
        Damage{"TruncatedInHalf", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        Damage{"TruncatedMidFrame",
               [](const std::string& s) { return s.substr(0, s.size() * 2 / 3 + 17); }},
        Damage{"GarbageInTheMiddle",
               [](const std::string& s) {
                   std::string damaged = s;
                   damaged.replace(s.size() * 2 / 5, 4096, randomBytes(4096, 7));
                   return damaged;
               }},
        Damage{"ZerosInTheMiddle",
               [](const std::string& s) {
                   std::string damaged = s;
                   damaged.replace(s.size() / 2, 4096, std::string(4096, '\0'));
                   return damaged;
               }},
        Damage{"GarbageAppended", [](const std::string& s) { return s + randomBytes(20000, 11); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace audio_test
