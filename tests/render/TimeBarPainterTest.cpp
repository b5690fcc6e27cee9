#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "GlTest.h"
#include "render/TimeBarPainter.h"

namespace {

using Colour = std::array<int, 3>;

// The bar over a 200x60 picture of one colour.
class TimeBarPainterTest : public GlTest<200, 60> {
protected:
    static constexpr Colour picture = {51, 102, 153};
    // In rows from the top: the bar covers the last 36.
    static constexpr int barTop = height - TimeBarPainter::height;

    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        gl().target().bind();
        glDisable(GL_BLEND);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        std::string error;
        ASSERT_TRUE(painter.build(error)) << error;
    }

    void draw(const TimeBarContent& content) {
        painter.draw(content, width, height);
        pixels = gl().readPixels();
    }

    // The colour at x and y, counted from the top-left corner as the bar's layout is.
    Colour at(int x, int y) const {
        const std::uint8_t* pixel =
            &pixels[static_cast<std::size_t>(((height - 1 - y) * width + x) * 4)];
        return {pixel[0], pixel[1], pixel[2]};
    }

    static Colour shaded(const Colour& under) {
        // Black at 150 / 255 over it.
        Colour result{};
        for (int i = 0; i < 3; ++i) {
            result[i] = static_cast<int>(under[i] * (1.0 - 150.0 / 255.0) + 0.5);
        }
        return result;
    }

    static void expectNear(const Colour& actual, const Colour& expected, const char* what) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1) << what << ", channel " << i;
        }
    }

    TimeBarPainter painter;
    std::vector<std::uint8_t> pixels;
};

TEST_F(TimeBarPainterTest, ShadesTheBottomRowsAndDrawsTrackPlayedPartCutsHeadAndText) {
    TimeBarContent content;
    content.played = 0.5f;
    content.cuts = {0.25f};
    content.text = "1:04.200";
    draw(content);

    for (int y = 0; y < barTop; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(at(x, y), picture) << "above the bar at " << x << "," << y;
        }
    }
    expectNear(at(150, barTop + 1), shaded(picture), "shade");
    expectNear(at(199, height - 1), shaded(picture), "shade in the corner");
    // The track runs from 12 to 188 in rows 25 to 28 of the bar: played up to
    // its middle (100), the rest plain, the head at the middle.
    EXPECT_EQ(at(30, barTop + 26), (Colour{255, 190, 80}));
    EXPECT_EQ(at(150, barTop + 26), (Colour{110, 110, 110}));
    EXPECT_EQ(at(187, barTop + 28), (Colour{110, 110, 110}));
    expectNear(at(189, barTop + 26), shaded(picture), "right of the track");
    EXPECT_EQ(at(100, barTop + 22), (Colour{255, 255, 255}));
    // The cut a quarter along (x 56), taller than the track, over it.
    EXPECT_EQ(at(56, barTop + 23), (Colour{235, 235, 235}));
    EXPECT_EQ(at(56, barTop + 26), (Colour{235, 235, 235}));
    expectNear(at(60, barTop + 23), shaded(picture), "beside the cut");

    // The text, at twice the font's size, in rows 5 to 18 from x 12 on.
    int textPixels = 0;
    for (int y = barTop; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == Colour{240, 240, 240}) {
                ++textPixels;
                EXPECT_TRUE(y >= barTop + 5 && y < barTop + 19 && x >= 12 && x < 12 + 2 * 45)
                    << "text at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(textPixels, 100);
}

TEST_F(TimeBarPainterTest, AllPlayedFillsTheTrackAndTheGlStateIsLeftAsFound) {
    TimeBarContent content;
    content.played = 1.0f;
    content.text = "";
    draw(content);
    EXPECT_EQ(at(13, barTop + 26), (Colour{255, 190, 80}));
    EXPECT_EQ(at(180, barTop + 26), (Colour{255, 190, 80}));
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    GLint vertexArray = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(vertexArray, 0);
}

TEST_F(TimeBarPainterTest, LongerTextOnLaterFramesIsDrawnWhole) {
    // The second frame needs more rectangles than the first.
    TimeBarContent content;
    content.text = "1";
    draw(content);
    content.text = "10:00.000 / 10:00.000";
    painter.draw(content, width, height);
    pixels = gl().readPixels();
    int rightmost = -1;
    for (int y = barTop + 5; y < barTop + 19; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == Colour{240, 240, 240}) {
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GT(rightmost, 180);
}

}  // namespace
