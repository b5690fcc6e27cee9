#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "Decoded.h"

namespace {

constexpr long kMp3Frame = 1152;

// The full piece is rendered once by the build and decoded once here; every test reads it.
const Decoded& piece() {
    static const Decoded decoded = decodeMp3(SOUNDTRACK_PIECE);
    return decoded;
}

TEST(Piece, LastsSeventyEightSeconds) {
    ASSERT_EQ(piece().error, "");
    EXPECT_EQ(piece().rate, 44100);
    EXPECT_EQ(piece().channels, 2);
    EXPECT_NEAR(static_cast<double>(piece().frames()), 78.0 * 44100, kMp3Frame);
}

TEST(Piece, NeverReachesFullScale) {
    EXPECT_LT(piece().peak(), 0.99);
}

struct Row {
    double from;
    double to;
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.from << "-" << r.to << "s";
}

class ScheduleRow : public ::testing::TestWithParam<Row> {};

// The presentation's five rows, without the opening fade-in and the closing fade.
INSTANTIATE_TEST_SUITE_P(Rows, ScheduleRow,
                         ::testing::Values(Row{2.0, 25.5}, Row{25.5, 47.6}, Row{47.6, 53.0},
                                           Row{53.0, 64.2}, Row{64.2, 76.0}));

TEST_P(ScheduleRow, IsClearlyAudible) {
    ASSERT_EQ(piece().error, "");
    EXPECT_GT(piece().rms(GetParam().from, GetParam().to), 0.05);
}

TEST(Piece, FadesOutWithThePicture) {
    ASSERT_EQ(piece().error, "");
    const double playing = piece().rms(70.0, 76.0);
    EXPECT_LT(piece().rms(76.7, 77.0), playing * 0.1);
    EXPECT_LT(piece().rms(77.05, 78.0), 1e-3);
}

// Each cut brings a change the ear can follow: the loudness either side differs.
TEST(Piece, TurnsAtTheBreak) {
    ASSERT_EQ(piece().error, "");
    const double groove = piece().rms(45.0, 47.4);
    const double breath = piece().rms(47.8, 52.0);
    EXPECT_LT(breath, groove * 0.8);
}

}  // namespace
