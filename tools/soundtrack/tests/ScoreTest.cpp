/*
 * Checks the composed score against the presentation's timeline. Sections must begin and end on
 * its row cuts with a bar length in tempo range, and the fades must match the timeline's fades. No
 * note may begin after the fade ends. A loop must start with a kick and keep kicks going close to
 * its end.
 */
#include "Score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "Timeline.h"

namespace {

double cut(std::size_t row) {
    return timeline::seconds(timeline::rows[row].startMs);
}

// The music must turn where the picture cuts, and every bar must fit whole inside its scene.
TEST(Score, SectionsStartOnTheCutsAndHoldWholeBars) {
    const soundtrack::Score s = soundtrack::composePiece();
    ASSERT_EQ(s.sections.size(), std::size(timeline::rows));
    for (std::size_t i = 0; i < s.sections.size(); ++i) {
        EXPECT_DOUBLE_EQ(s.sections[i].start, cut(i));
        // The last section has no following cut, so its end is not compared here.
        if (i + 1 < s.sections.size()) {
            EXPECT_DOUBLE_EQ(s.sections[i].end, cut(i + 1));
        }
        // A tempo between 120 and 140 beats a minute, four beats a bar.
        const double bar = (s.sections[i].end - s.sections[i].start) / s.sections[i].bars;
        // At four beats a bar, 140 bpm gives 240/140 ≈ 1.71 s and 120 bpm gives 2.0 s; e.g. an
        // 8-bar section of 14.4 s has 1.8 s bars and passes.
        EXPECT_GT(bar, 240.0 / 140.0);
        EXPECT_LT(bar, 240.0 / 120.0);
    }
    EXPECT_DOUBLE_EQ(s.length, 78.0);
    EXPECT_DOUBLE_EQ(s.fadeInEnd, timeline::seconds(timeline::tunnelFadeIn.endMs));
    EXPECT_DOUBLE_EQ(s.fadeStart, timeline::seconds(timeline::tunnelFadeOut.startMs));
    EXPECT_DOUBLE_EQ(s.fadeEnd, timeline::seconds(timeline::tunnelFadeOut.endMs));
}

TEST(Score, NoNoteStartsAfterTheFade) {
    const soundtrack::Score s = soundtrack::composePiece();
    for (const soundtrack::Note& n : s.notes) {
        EXPECT_GE(n.start, 0.0);
        EXPECT_LT(n.start, s.fadeEnd);
    }
}

TEST(Score, LoopStartsWithTheBeatAndFillsItsLength) {
    const soundtrack::Score s = soundtrack::composeLoop(50.0);
    EXPECT_DOUBLE_EQ(s.length, 50.0);
    bool kickAtZero = false;
    double lastKick = 0.0;
    for (const soundtrack::Note& n : s.notes) {
        if (n.instrument == soundtrack::Instrument::Kick) {
            // Exact comparison with zero: the first kick must fall on the very first sample.
            kickAtZero = kickAtZero || n.start == 0.0;
            lastKick = std::max(lastKick, n.start);
        }
    }
    EXPECT_TRUE(kickAtZero);
    // A kick after 49 s of a 50 s loop shows the groove runs right up to the end.
    EXPECT_GT(lastKick, 49.0);
}

}  // namespace
