// The CPU model is the oracle for the rendered frames, so it is checked here
// against shapes the scene describes in its own words rather than formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "TunnelModel.h"

namespace {

using tunnel::Vec3;

constexpr float pi = 3.14159265f;

struct SurfacePoint {
    const char* name;
    float t;
    Vec3<float> offset;  // from the centre of the cell at the origin's corner
};

void PrintTo(const SurfacePoint& value, std::ostream* out) {
    *out << value.name;
}

class ModelSurfaceTest : public ::testing::TestWithParam<SurfacePoint> {};

// Between 14.5 and 46 s nothing sways, so every cell centre at (2.5 + 5i,
// 2.5 + 5j, 2.5 + 5k) holds the same prism.
TEST_P(ModelSurfaceTest, PointLiesOnThePrismSurfaceInEveryCell) {
    const SurfacePoint& point = GetParam();
    for (const Vec3<float> cell : {Vec3<float>{2.5f, 2.5f, 2.5f}, Vec3<float>{-2.5f, -7.5f, 97.5f},
                                   Vec3<float>{12.5f, -2.5f, 47.5f}}) {
        const Vec3<float> p{cell.x + point.offset.x, cell.y + point.offset.y,
                            cell.z + point.offset.z};
        EXPECT_NEAR(tunnel::de(p, point.t), 0.0f, 2e-4f)
            << cell.x << "," << cell.y << "," << cell.z;
    }
}

// At 5 pi only triangles remain (s = 0.75, half-length 0.05); at 6 pi only
// hexagons (circumradius 0.75, half-length 1).
INSTANTIATE_TEST_SUITE_P(
    Shapes, ModelSurfaceTest,
    ::testing::Values(SurfacePoint{"TriangleApexUp", 5 * pi, {0.0f, 0.75f, 0.0f}},
                      SurfacePoint{"TriangleBaseBelow", 5 * pi, {0.0f, -0.375f, 0.0f}},
                      SurfacePoint{"TriangleEndFace", 5 * pi, {0.0f, 0.0f, 0.05f}},
                      SurfacePoint{"HexagonCorner", 6 * pi, {-0.75f, 0.0f, 0.0f}},
                      SurfacePoint{"HexagonFlatEdge", 6 * pi, {0.0f, 0.75f / 1.1547f, 0.0f}},
                      SurfacePoint{"HexagonEndFace", 6 * pi, {0.0f, 0.0f, -1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelSway, ShiftsOnlyInsideItsWindows) {
    // With the sway the prism moves along x; without it the cell centre is
    // the deepest point, where the distance equals its value at the centre.
    const Vec3<float> centre{2.5f, 2.5f, 2.5f};
    const auto unswayed = [&](float t) {
        const float here = tunnel::de(centre, t);
        const float left = tunnel::de(Vec3<float>{centre.x - 0.05f, centre.y, centre.z}, t);
        const float right = tunnel::de(Vec3<float>{centre.x + 0.05f, centre.y, centre.z}, t);
        return here <= left && here <= right;
    };
    for (const float t : {14.5f, 30.0f, 46.0f, 64.0f}) {
        EXPECT_TRUE(unswayed(t)) << t << " s";
    }
    for (const float t : {5.0f, 50.0f, 70.0f}) {
        EXPECT_FALSE(unswayed(t)) << t << " s";
    }
}

TEST(ModelRepetition, NegativeCoordinatesRepeatWithoutASeam) {
    // pos.y = -1 lies 1.5 above its cell's centre, like pos.y = 4.
    const float t = 30.0f;
    for (const float x : {-3.7f, 0.4f, 8.1f}) {
        EXPECT_EQ(tunnel::de(Vec3<float>{x, -1.0f, 12.0f}, t),
                  tunnel::de(Vec3<float>{x, 4.0f, 12.0f}, t));
        EXPECT_EQ(tunnel::de(Vec3<float>{x, 5.0f, 12.0f}, t),
                  tunnel::de(Vec3<float>{x, 0.0f, 12.0f}, t));
    }
}

}  // namespace
