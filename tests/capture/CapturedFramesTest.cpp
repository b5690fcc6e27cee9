#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GlTest.h"
#include "render/OffscreenTarget.h"
#include "scenes/TalvekPart.h"
#include "scenes/VurnPart.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int width = 64;
constexpr int height = 36;

// Runs a program from an argv and returns its exit status.
int run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
    return rgb;
}

// The GL's bottom-up RGBA as top-first RGB, the layout of the PNG files.
std::vector<std::uint8_t> topFirstRgb(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> rgb;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            rgb.insert(rgb.end(), pixel, pixel + 3);
        }
    }
    return rgb;
}

class CapturedFramesTest : public GlTest<width, height> {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        folder = new fs::path(fs::temp_directory_path() /
                              ("vurntalvek-capture-test-" + std::to_string(getpid())));
        fs::create_directories(*folder);
    }

    static void TearDownTestSuite() {
        fs::remove_all(*folder);
        delete folder;
        folder = nullptr;
        GlTest::TearDownTestSuite();
    }

    // Captures [from, to) at `fps`, `scale` and `supersample` and returns the frames' pictures.
    std::vector<std::vector<std::uint8_t>> capture(const char* from, const char* to,
                                                   const char* fps, const char* scale = "1",
                                                   const char* supersample = "1") {
        const fs::path out =
            *folder / (std::string("frames-") + from + "-" + scale + "-" + supersample);
        EXPECT_EQ(
            run({VURNTALVEK_CAPTURE, "--width", std::to_string(width), "--height",
                 std::to_string(height), "--fps", fps, "--from", from, "--to", to, "--scale", scale,
                 "--supersample", supersample, "--music", VURNTALVEK_CAPTURE_MUSIC, out.string()}),
            0);
        std::vector<std::vector<std::uint8_t>> frames;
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
        gl().renderer().plan = FramePlan{scale};
        part.render(ms);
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
        renderer.resolution = {static_cast<float>(large.width()),
                               static_cast<float>(large.height()), 0.0f, 0.0f};
        renderer.plan = FramePlan{scale};
        part.render(ms);
        const std::vector<std::uint8_t> samples = large.readPixels();
        renderer.resolution = {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};
        gl().target().bind();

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
                    reduced[(static_cast<std::size_t>(y) * width + x) * 4 + channel] =
                        static_cast<std::uint8_t>((2 * sum + blockSize) / (2 * blockSize));
                }
            }
        }
        return topFirstRgb(reduced);
    }

    static fs::path* folder;
};

fs::path* CapturedFramesTest::folder = nullptr;

TEST_F(CapturedFramesTest, TunnelFramesAndTheSwitchToTheLatticeOnItsFirstMillisecond) {
    TalvekPart tunnel;
    VurnPart lattice;
    ASSERT_TRUE(tunnel.init());
    ASSERT_TRUE(lattice.init());
    lattice.enter(25500);

    const auto frames = capture("25", "26", "2");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], render(tunnel, 25000));
    EXPECT_EQ(frames[1], render(lattice, 25500));
}

TEST_F(CapturedFramesTest, TunnelAgainFromExactlyTheEndOfTheFirstLatticeRow) {
    TalvekPart tunnel;
    ASSERT_TRUE(tunnel.init());

    const auto frames = capture("47.6", "48.1", "4");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], render(tunnel, 47600));
    EXPECT_EQ(frames[1], render(tunnel, 47850));
}

TEST_F(CapturedFramesTest, AScaledCaptureDrawsThroughTheReducedPassAndBringUp) {
    TalvekPart tunnel;
    VurnPart lattice;
    ASSERT_TRUE(tunnel.init());
    ASSERT_TRUE(lattice.init());
    lattice.enter(25500);

    const auto frames = capture("25", "26", "2", "0.5");
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_NE(render(tunnel, 25000, 0.5f), render(tunnel, 25000)) << "the scale shows";
    EXPECT_EQ(frames[0], render(tunnel, 25000, 0.5f));
    EXPECT_EQ(frames[1], render(lattice, 25500, 0.5f));
}

TEST_F(CapturedFramesTest, SecondLatticeVisitRunsAheadAsWhenPlayedFromTheStart) {
    VurnPart firstVisit;
    VurnPart secondVisit;
    ASSERT_TRUE(firstVisit.init());
    ASSERT_TRUE(secondVisit.init());
    firstVisit.enter(25500);
    secondVisit.enter(25500);
    secondVisit.enter(53000);

    const auto frames = capture("55", "55.5", "4");
    ASSERT_EQ(frames.size(), 2u);
    // Without the offset the picture would differ: the comparison can tell.
    ASSERT_NE(render(firstVisit, 55000), render(secondVisit, 55000));
    EXPECT_EQ(frames[0], render(secondVisit, 55000));
    EXPECT_EQ(frames[1], render(secondVisit, 55250));
}

TEST_F(CapturedFramesTest, ASupersampledFrameIsTheMeanOfADrawingAtFactorTimesTheSize) {
    TalvekPart tunnel;
    VurnPart lattice;
    ASSERT_TRUE(tunnel.init());
    ASSERT_TRUE(lattice.init());
    lattice.enter(25500);

    const auto frames = capture("25", "26", "2", "1", "2");
    ASSERT_EQ(frames.size(), 2u);
    const std::vector<std::uint8_t> tunnelMean = renderReduced(tunnel, 25000, 2);
    ASSERT_NE(tunnelMean, render(tunnel, 25000)) << "the supersampling shows";
    EXPECT_EQ(frames[0], tunnelMean);
    EXPECT_EQ(frames[1], renderReduced(lattice, 25500, 2));
}

TEST_F(CapturedFramesTest, SupersamplingAveragesTheScaledDrawingAtFactorTimesTheSize) {
    TalvekPart tunnel;
    ASSERT_TRUE(tunnel.init());

    const auto frames = capture("11", "11.5", "2", "0.5", "3");
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<std::uint8_t> scaledMean = renderReduced(tunnel, 11000, 3, 0.5f);
    ASSERT_NE(scaledMean, renderReduced(tunnel, 11000, 3)) << "the scale shows";
    EXPECT_EQ(frames[0], scaledMean);
}

}  // namespace
