#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

#include "OffscreenContext.h"

// A suite of tests that draw into one offscreen GL context of targetWidth x
// targetHeight, made once for the suite. Without a context every test fails
// with the reason: a skipped GL test would pass a machine that cannot draw.
template <int targetWidth, int targetHeight>
class GlTest : public ::testing::Test {
public:
    static constexpr int width = targetWidth;
    static constexpr int height = targetHeight;

    // googletest skips the tests of a suite whose set-up fails, so a missing
    // context is only noted here and reported by each test's SetUp.
    static void SetUpTestSuite() {
        try {
            context_ = std::make_unique<OffscreenContext>(width, height);
        } catch (const std::exception& error) {
            contextError_ = error.what();
        }
    }
    static void TearDownTestSuite() { context_.reset(); }

protected:
    // A suite's own SetUp calls this first and returns when it failed.
    void SetUp() override {
        if (!hasContext()) {
            GTEST_FAIL() << contextError_
                         << "; GL tests need an X display with OpenGL 3.3 (Xvfb will do) named by "
                            "DISPLAY";
        }
    }

    static bool hasContext() { return context_ != nullptr; }
    static OffscreenContext& gl() { return *context_; }

private:
    static inline std::unique_ptr<OffscreenContext> context_;
    static inline std::string contextError_;
};
