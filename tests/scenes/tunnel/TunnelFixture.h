#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "GlTest.h"
#include "scenes/TalvekPart.h"

// One GL context and one initialised tunnel part per suite, drawing into a
// small offscreen viewport.
class TunnelFixture : public GlTest<48, 27> {
public:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        if (hasContext()) {
            part = std::make_unique<TalvekPart>();
            initialized = part->init();
        }
    }
    static void TearDownTestSuite() {
        part.reset();
        GlTest::TearDownTestSuite();
    }

protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(initialized) << "the tunnel's program did not build";
    }

    // Draws the frame for demo time ms and reads it back, bottom row first.
    static std::vector<std::uint8_t> frame(std::uint32_t ms) {
        part->render(ms);
        return gl().readPixels();
    }

    static std::uint8_t channel(const std::vector<std::uint8_t>& pixels, int x, int y, int c) {
        return pixels[static_cast<std::size_t>((y * width + x) * 4 + c)];
    }

    static inline std::unique_ptr<TalvekPart> part;
    static inline bool initialized = false;
};
