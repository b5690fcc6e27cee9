#include "Mp3Writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Decoded.h"
#include "Dsp.h"
#include "TempFolder.h"

namespace {

soundtrack::StereoBuffer tone(std::size_t frames) {
    soundtrack::StereoBuffer b(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / soundtrack::sampleRate;
        b.left[i] = static_cast<float>(0.5 * std::sin(2.0 * soundtrack::pi * 440.0 * t));
        b.right[i] = static_cast<float>(0.3 * std::sin(2.0 * soundtrack::pi * 660.0 * t));
    }
    return b;
}

// A wrong delay or padding shows up as a shifted or longer signal, so compare sample
// by sample: an encoder offset of even a few samples would ruin the match.
TEST(Mp3Writer, GaplessDecodeGivesBackTheSameFramesInPlace) {
    const TempFolder scratch("soundtrack");
    const std::string path = scratch.file("tone.mp3");
    const soundtrack::StereoBuffer in = tone(44100 + 777);
    std::string error;
    ASSERT_TRUE(soundtrack::writeMp3(path, in, error)) << error;

    const Decoded d = decodeMp3(path);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.channels, 2);
    ASSERT_EQ(d.frames(), in.frames());
    double diff = 0.0;
    for (std::size_t i = 0; i < in.frames(); ++i) {
        diff += std::pow(d.samples[2 * i] - in.left[i], 2) +
                std::pow(d.samples[2 * i + 1] - in.right[i], 2);
    }
    EXPECT_LT(std::sqrt(diff / (2.0 * in.frames())), 0.01);
}

TEST(Mp3Writer, ReportsAnUnwritablePath) {
    std::string error;
    EXPECT_FALSE(soundtrack::writeMp3("/nonexistent-dir/x.mp3", tone(1000), error));
    EXPECT_NE(error.find("/nonexistent-dir/x.mp3"), std::string::npos) << error;
}

}  // namespace
