#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Window.h"

namespace {

std::vector<std::pair<int, int>> sizes;
std::vector<std::pair<int, int>> positions;
std::vector<int> wheels;

void recordSize(int width, int height) {
    sizes.emplace_back(width, height);
}
void recordPosition(int x, int y) {
    positions.emplace_back(x, y);
}
void recordWheel(int position) {
    wheels.push_back(position);
}

class WindowLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sizes.clear();
        positions.clear();
        wheels.clear();
        ASSERT_TRUE(window::init()) << window::lastError();
        ASSERT_TRUE(window::open(320, 200, 8, 8, 8, 0, 32, 0, window::Mode::windowed))
            << window::lastError();
        ASSERT_TRUE(window::loadGlEntryPoints()) << window::lastError();
    }
    void TearDown() override { window::terminate(); }
};

TEST_F(WindowLayerTest, SizePositionAndWheelCallbacksFireOnceWhenRegistered) {
    window::setSizeCallback(recordSize);
    window::setMousePosCallback(recordPosition);
    window::setMouseWheelCallback(recordWheel);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{320, 200}}));
    EXPECT_EQ(positions.size(), 1u);
    EXPECT_EQ(wheels, std::vector<int>{0});
}

TEST_F(WindowLayerTest, OpenWindowTakesTitlesAndSwapsUntilTerminated) {
    EXPECT_TRUE(window::isOpen());
    window::setTitle("VurnTalvek - 1 / 2");
    window::swapBuffers();
    EXPECT_TRUE(window::isOpen());
    EXPECT_EQ(window::getMouseButton(window::mouseButtonLeft), window::release);
    window::terminate();
    EXPECT_FALSE(window::isOpen());
    // Calls after the window has gone do nothing.
    window::setTitle("gone");
    int x = 7;
    int y = 9;
    window::getMousePos(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

TEST(WindowLayerFailure, OpeningWithoutADisplayFailsWithTheReason) {
    const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    EXPECT_FALSE(window::init());
    EXPECT_NE(std::string(window::lastError()).find("DISPLAY"), std::string::npos)
        << window::lastError();
    window::terminate();
    setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
