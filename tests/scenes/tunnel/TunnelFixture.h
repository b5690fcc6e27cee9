#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "GlContext.h"
#include "scenes/TalvekPart.h"

// One GL context and one initialised tunnel part per suite, drawing into a
// small offscreen viewport.
class TunnelFixture : public ::testing::Test {
protected:
    static constexpr int width = 48;
    static constexpr int height = 27;

    // A throw here would only skip the tests; SetUp turns it into a failure.
    static void SetUpTestSuite() {
        try {
            context = new GlContext(width, height);
        } catch (const std::exception& error) {
            contextError = error.what();
            return;
        }
        part = new TalvekPart;
        initialized = part->init();
    }
    static void TearDownTestSuite() {
        delete part;
        part = nullptr;
        delete context;
        context = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(context, nullptr) << contextError;
        ASSERT_TRUE(initialized) << "the tunnel's program did not build";
    }

    // Draws the frame for demo time ms and reads it back, bottom row first.
    static std::vector<std::uint8_t> frame(std::uint32_t ms) {
        part->render(ms);
        return context->readPixels();
    }

    static std::uint8_t channel(const std::vector<std::uint8_t>& pixels, int x, int y, int c) {
        return pixels[static_cast<std::size_t>((y * width + x) * 4 + c)];
    }

    static inline GlContext* context = nullptr;
    static inline TalvekPart* part = nullptr;
    static inline bool initialized = false;
    static inline std::string contextError;
};
