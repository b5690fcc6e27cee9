#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "Decoded.h"

namespace {

constexpr long kMp3Frame = 1152;

// The full piece is rendered once by the build; every test here reads that file.
class Piece : public ::testing::Test {
protected:
    static void SetUpTestSuite() { decoded_ = new Decoded(decodeMp3(SOUNDTRACK_PIECE)); }
    static void TearDownTestSuite() {
        delete decoded_;
        decoded_ = nullptr;
    }
    static const Decoded& piece() { return *decoded_; }

private:
    static inline Decoded* decoded_ = nullptr;
};

TEST_F(Piece, LastsSeventyEightSeconds) {
    ASSERT_EQ(piece().error, "");
    EXPECT_EQ(piece().rate, 44100);
    EXPECT_EQ(piece().channels, 2);
    EXPECT_NEAR(static_cast<double>(piece().frames()), 78.0 * 44100, kMp3Frame);
}

TEST_F(Piece, NeverReachesFullScale) {
    EXPECT_LT(piece().peak(), 0.99);
}

struct Row {
    double from;
    double to;
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.from << "-" << r.to << "s";
}

class ScheduleRow : public Piece, public ::testing::WithParamInterface<Row> {};

// The presentation's five rows, without the opening fade-in and the closing fade.
INSTANTIATE_TEST_SUITE_P(Rows, ScheduleRow,
                         ::testing::Values(Row{2.0, 25.5}, Row{25.5, 47.6}, Row{47.6, 53.0},
                                           Row{53.0, 64.2}, Row{64.2, 76.0}));

TEST_P(ScheduleRow, IsClearlyAudible) {
    ASSERT_EQ(piece().error, "");
    EXPECT_GT(piece().rms(GetParam().from, GetParam().to), 0.05);
}

TEST_F(Piece, FadesOutWithThePicture) {
    ASSERT_EQ(piece().error, "");
    const double playing = piece().rms(70.0, 76.0);
    EXPECT_LT(piece().rms(76.7, 77.0), playing * 0.1);
    EXPECT_LT(piece().rms(77.05, 78.0), 1e-3);
}

// Each cut brings a change the ear can follow: the loudness either side differs.
TEST_F(Piece, TurnsAtTheBreak) {
    ASSERT_EQ(piece().error, "");
    const double groove = piece().rms(45.0, 47.4);
    const double breath = piece().rms(47.8, 52.0);
    EXPECT_LT(breath, groove * 0.8);
}

}  // namespace
