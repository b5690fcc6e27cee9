#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <ostream>
#include <vector>

#include "Decoded.h"
#include "Timeline.h"

namespace {

using timeline::seconds;

constexpr long mp3Frame = 1152;

// The full piece is rendered once by the build and decoded once here; every test reads it.
const Decoded& piece() {
    static const Decoded decoded = decodeMp3(SOUNDTRACK_PIECE);
    return decoded;
}

TEST(Piece, LastsSeventyEightSeconds) {
    ASSERT_EQ(piece().error, "");
    EXPECT_EQ(piece().rate, 44100);
    EXPECT_EQ(piece().channels, 2);
    EXPECT_NEAR(static_cast<double>(piece().frames()), 78.0 * 44100, mp3Frame);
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

// The presentation's rows, without the opening fade-in and the closing fade.
std::vector<Row> rows() {
    std::vector<Row> rows;
    const std::size_t count = std::size(timeline::rows);
    for (std::size_t i = 0; i < count; ++i) {
        const double from =
            i == 0 ? seconds(timeline::tunnelFadeIn.endMs) : seconds(timeline::rows[i].startMs);
        const double to = i + 1 < count ? seconds(timeline::rows[i + 1].startMs)
                                        : seconds(timeline::tunnelFadeOut.startMs);
        rows.push_back({from, to});
    }
    return rows;
}

class ScheduleRow : public ::testing::TestWithParam<Row> {};

INSTANTIATE_TEST_SUITE_P(Rows, ScheduleRow, ::testing::ValuesIn(rows()));

TEST_P(ScheduleRow, IsClearlyAudible) {
    ASSERT_EQ(piece().error, "");
    EXPECT_GT(piece().rms(GetParam().from, GetParam().to), 0.05);
}

TEST(Piece, FadesOutWithThePicture) {
    ASSERT_EQ(piece().error, "");
    const double fadeStart = seconds(timeline::tunnelFadeOut.startMs);
    const double fadeEnd = seconds(timeline::tunnelFadeOut.endMs);
    const double playing = piece().rms(fadeStart - 6.0, fadeStart);
    EXPECT_LT(piece().rms(fadeEnd - 0.3, fadeEnd), playing * 0.1);
    EXPECT_LT(piece().rms(fadeEnd + 0.05, 78.0), 1e-3);
}

// Each cut brings a change the ear can follow: the loudness either side differs.
TEST(Piece, TurnsAtTheBreak) {
    ASSERT_EQ(piece().error, "");
    const double cut = seconds(timeline::rows[2].startMs);  // from the lattice to the tunnel
    const double groove = piece().rms(cut - 2.6, cut - 0.2);
    const double breath = piece().rms(cut + 0.2, cut + 4.4);
    EXPECT_LT(breath, groove * 0.8);
}

}  // namespace
