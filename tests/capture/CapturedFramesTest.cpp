/*
 * Runs the capture program on short spans of the presentation, reads back the PNG frames it
 * writes, and compares each one byte for byte with the same scene part drawn by the test in its
 * own GL context at that frame's millisecond. render draws at the fixture's size, optionally
 * scaled through a FramePlan. renderReduced draws at factor times the size into an offscreen
 * target and averages the blocks, to match supersampled captures. Each test enters its parts as
 * the presentation would have by that time. All captures in the suite write into one temporary
 * folder, made after the GL setup and dropped before its teardown.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GlTest.h"
#include "RunProgram.h"
#include "TempFolder.h"
#include "Timeline.h"
#include "render/OffscreenTarget.h"
#include "scenes/ScenePart.h"

namespace {

namespace fs = std::filesystem;
using timeline::rows;

// Used as the capture's --width and --height and as the size of the test's own GL target, so
// frames and drawings compare pixel for pixel; readPng checks each frame against it.
constexpr int width = 64;
constexpr int height = 36;

// A time as --from and --to take it.
std::string seconds(std::uint32_t ms) {
    char text[16];
    // Whole seconds, then milliseconds padded to three digits: 55250 gives "55.250". The largest
    // 32-bit value needs 12 bytes with its terminator.
    std::snprintf(text, sizeof text, "%u.%03u", ms / 1000, ms % 1000);
    return text;
}

// RGB bytes, top row first.
std::vector<std::uint8_t> readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
    EXPECT_EQ(image.width, static_cast<png_uint_32>(width));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(height));
    // Asking for RGB drops any alpha, matching topFirstRgb. PNG_IMAGE_SIZE is taken after the
    // format is set, so the buffer fits RGB.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means packed rows. A failure returns an empty picture, which then fails
    // the comparison instead of crashing it.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
    return rgb;
}

// The GL's bottom-up RGBA as top-first RGB, the layout of the PNG files.
std::vector<std::uint8_t> topFirstRgb(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> rgb;
    // Rows are walked from the last stored to the first, because GL stores the bottom row first;
    // the fourth byte of each pixel is dropped.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            rgb.insert(rgb.end(), pixel, pixel + 3);
        }
    }
    return rgb;
}

// The base gives the suite a GL context whose default target is width x height.
class CapturedFramesTest : public GlTest<width, height> {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        folder = std::make_unique<TempFolder>("vurntalvek-capture-test");
    }

    static void TearDownTestSuite() {
        folder.reset();
        GlTest::TearDownTestSuite();
    }

    // Captures [from, to) at `fps`, `scale` and `supersample` and returns the
    // frames' pictures. Two frames of 64x36 take well under a minute even on a
    // busy software renderer.
    std::vector<std::vector<std::uint8_t>> capture(std::uint32_t fromMs, std::uint32_t toMs,
                                                   const char* fps, const char* scale = "1",
                                                   const char* supersample = "1") {
        const std::string from = seconds(fromMs);
        // Captures that differ in start, scale or supersample write to separate subfolders, so
        // frames left by an earlier capture are not read as this one's.
        const fs::path out = folder->path() / ("frames-" + from + "-" + scale + "-" + supersample);
        const ProgramResult captured =
            runProgram({VURNTALVEK_CAPTURE, "--width", std::to_string(width), "--height",
                        std::to_string(height), "--fps", fps, "--from", from, "--to", seconds(toMs),
                        "--scale", scale, "--supersample", supersample, "--music",
                        VURNTALVEK_CAPTURE_MUSIC, out.string()},
                       std::chrono::minutes(5));
        EXPECT_EQ(captured.status, 0) << captured.err;
        std::vector<std::vector<std::uint8_t>> frames;
        // Frames are numbered from 0 with six digits, and the count is how many consecutive files
        // exist. Spans are half-open: [cut - 500, cut + 500) at 2 fps gives frames at cut - 500
        // and cut.
        for (int k = 0;; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06d.png", k);
            if (!fs::exists(out / name)) {
                break;
            }
            frames.push_back(readPng(out / name));
        }
        return frames;
    }

    std::vector<std::uint8_t> render(Part& part, std::uint32_t ms, float scale = 1.0f) {
        // The renderer is shared by all drawings, so each call sets its own plan instead of
        // keeping the last one.
        gl().renderer().plan = FramePlan{scale};
        part.render(ms, gl().renderer());
        return topFirstRgb(gl().readPixels());
    }

    // The part drawn at `factor` times the size into a target of its own,
    // with the resolution of the drawing set to match, then each factor x
    // factor block averaged, halves rounded up.
    std::vector<std::uint8_t> renderReduced(Part& part, std::uint32_t ms, int factor,
                                            float scale = 1.0f) {
        OffscreenTarget large(width * factor, height * factor);
        large.bind();
        Renderer& renderer = gl().renderer();
        // The resolution follows the large target so the part fills it. Both the resolution and
        // the default target are restored below, so later calls to render draw at width x height.
        renderer.resolution = {static_cast<float>(large.width()),
                               static_cast<float>(large.height()), 0.0f, 0.0f};
        renderer.plan = FramePlan{scale};
        part.render(ms, renderer);
        const std::vector<std::uint8_t> samples = large.readPixels();
        renderer.resolution = {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};
        gl().target().bind();

        // This uses the same bottom-up RGBA layout as readPixels, so topFirstRgb can turn it into
        // the PNG layout.
        std::vector<std::uint8_t> reduced(static_cast<std::size_t>(width) * height * 4);
        const int blockSize = factor * factor;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int channel = 0; channel < 4; ++channel) {
                    int sum = 0;
                    for (int sy = y * factor; sy < (y + 1) * factor; ++sy) {
                        for (int sx = x * factor; sx < (x + 1) * factor; ++sx) {
                            sum += samples[(static_cast<std::size_t>(sy) * large.width() + sx) * 4 +
                                           channel];
                        }
                    }
                    // This is the mean with halves rounded up: for factor 2, a sum of 6 gives 16 /
                    // 8 = 2 (1.5 goes up) and a sum of 5 gives 14 / 8 = 1 (1.25 goes down).
                    reduced[(static_cast<std::size_t>(y) * width + x) * 4 + channel] =
                        static_cast<std::uint8_t>((2 * sum + blockSize) / (2 * blockSize));
                }
            }
        }
        return topFirstRgb(reduced);
    }

    // Shared by every test in the suite; created and destroyed with it.
    static inline std::unique_ptr<TempFolder> folder;
};

TEST_F(CapturedFramesTest, TunnelFramesAndTheSwitchToTheLatticeOnItsFirstMillisecond) {
    ScenePart tunnel(timeline::scene("tunnel"));
    ScenePart lattice(timeline::scene("lattice"));
    ASSERT_TRUE(tunnel.init());
    ASSERT_TRUE(lattice.init());
    // The cut is exactly at a row's start, so the frame drawn at that millisecond already shows
    // the lattice.
    const std::uint32_t cut = rows[1].startMs;
    // Entered at the cut, as the capture enters it, before anything is drawn.
    lattice.enter(cut);

    const auto frames = capture(cut - 500, cut + 500, "2");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], render(tunnel, cut - 500));
    EXPECT_EQ(frames[1], render(lattice, cut));
}

TEST_F(CapturedFramesTest, TunnelAgainFromExactlyTheEndOfTheFirstLatticeRow) {
    ScenePart tunnel(timeline::scene("tunnel"));
    ASSERT_TRUE(tunnel.init());

    // At 4 fps the two frames fall on the row's first millisecond and 250 ms later.
    const std::uint32_t cut = rows[2].startMs;
    const auto frames = capture(cut, cut + 500, "4");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], render(tunnel, cut));
    EXPECT_EQ(frames[1], render(tunnel, cut + 250));
}

TEST_F(CapturedFramesTest, AScaledCaptureDrawsThroughTheReducedPassAndBringUp) {
    ScenePart tunnel(timeline::scene("tunnel"));
    ScenePart lattice(timeline::scene("lattice"));
    ASSERT_TRUE(tunnel.init());
    ASSERT_TRUE(lattice.init());
    const std::uint32_t cut = rows[1].startMs;
    lattice.enter(cut);

    const auto frames = capture(cut - 500, cut + 500, "2", "0.5");
    ASSERT_EQ(frames.size(), 2u);
    // Makes sure scale 0.5 changes the picture, so equal frames below show that the capture drew
    // scaled.
    ASSERT_NE(render(tunnel, cut - 500, 0.5f), render(tunnel, cut - 500)) << "the scale shows";
    EXPECT_EQ(frames[0], render(tunnel, cut - 500, 0.5f));
    EXPECT_EQ(frames[1], render(lattice, cut, 0.5f));
}

TEST_F(CapturedFramesTest, SecondLatticeVisitRunsAheadAsWhenPlayedFromTheStart) {
    ScenePart firstVisit(timeline::scene("lattice"));
    ScenePart secondVisit(timeline::scene("lattice"));
    ASSERT_TRUE(firstVisit.init());
    ASSERT_TRUE(secondVisit.init());
    // secondVisit is entered for both lattice rows, as a run from the start would have done by
    // rows[3]; firstVisit is entered only for the first.
    firstVisit.enter(rows[1].startMs);
    secondVisit.enter(rows[1].startMs);
    secondVisit.enter(rows[3].startMs);

    const std::uint32_t from = rows[3].startMs + 2000;
    const auto frames = capture(from, from + 500, "4");
    ASSERT_EQ(frames.size(), 2u);
    // Without the offset the picture would differ: the comparison can tell.
    ASSERT_NE(render(firstVisit, from), render(secondVisit, from));
    EXPECT_EQ(frames[0], render(secondVisit, from));
    EXPECT_EQ(frames[1], render(secondVisit, from + 250));
}

TEST_F(CapturedFramesTest, ASupersampledFrameIsTheMeanOfADrawingAtFactorTimesTheSize) {
    ScenePart tunnel(timeline::scene("tunnel"));
    ScenePart lattice(timeline::scene("lattice"));
    ASSERT_TRUE(tunnel.init());
    ASSERT_TRUE(lattice.init());
    lattice.enter(rows[1].startMs);

    // Half a second before the lattice row, at 2 fps, so the second frame lands on
    // rows[1].startMs.
    const std::uint32_t from = rows[1].startMs - 500;
    const auto frames = capture(from, from + 1000, "2", "1", "2");
    ASSERT_EQ(frames.size(), 2u);
    const std::vector<std::uint8_t> tunnelMean = renderReduced(tunnel, from, 2);
    ASSERT_NE(tunnelMean, render(tunnel, from)) << "the supersampling shows";
    EXPECT_EQ(frames[0], tunnelMean);
    EXPECT_EQ(frames[1], renderReduced(lattice, rows[1].startMs, 2));
}

TEST_F(CapturedFramesTest, SupersamplingAveragesTheScaledDrawingAtFactorTimesTheSize) {
    ScenePart tunnel(timeline::scene("tunnel"));
    ASSERT_TRUE(tunnel.init());

    // Half a second at 2 fps is a single frame, at 11000.
    const auto frames = capture(11000, 11500, "2", "0.5", "3");
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<std::uint8_t> scaledMean = renderReduced(tunnel, 11000, 3, 0.5f);
    // The scale must still show through the supersampling.
    ASSERT_NE(scaledMean, renderReduced(tunnel, 11000, 3)) << "the scale shows";
    EXPECT_EQ(frames[0], scaledMean);
}

}  // namespace
