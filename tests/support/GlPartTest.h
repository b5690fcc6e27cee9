#pragma once

#include <cstddef>
#include <memory>

#include "GlTest.h"
#include "Timeline.h"
#include "scenes/ScenePart.h"

// A GlTest whose suite also builds the part of timeline::scenes[scene] for
// its tests to draw; each test fails with the reason when the part's program
// did not build.
template <std::size_t scene, int targetWidth, int targetHeight>
class GlPartTest : public GlTest<targetWidth, targetHeight> {
    using Base = GlTest<targetWidth, targetHeight>;

public:
    static void SetUpTestSuite() {
        Base::SetUpTestSuite();
        if (Base::hasContext()) {
            part = std::make_unique<ScenePart>(timeline::scenes[scene]);
            part->init();
        }
    }
    static void TearDownTestSuite() {
        part.reset();
        Base::TearDownTestSuite();
    }

protected:
    void SetUp() override {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(part->initialized) << "the part's program did not build: " << part->initError;
    }

    static inline std::unique_ptr<ScenePart> part;
};
