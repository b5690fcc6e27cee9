#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DriverTest.h"
#include "RecordingPart.h"
#include "app/Demo.h"
#include "app/TimelineRows.h"

// The presentation's own schedule with T and V for the two scenes, playing
// from 0 with 78 s of music; the log then holds only what the test did.
class TimelineShow : public DriverTest {
protected:
    using Calls = std::vector<std::string>;

    void SetUp() override {
        DriverTest::SetUp();
        fake::audioState().lengthMs = 78000;
        begin();
    }

    // A fresh show of the timeline's rows, or of one row of T to `endMs`.
    void begin(std::optional<std::uint32_t> endMs = std::nullopt) {
        demo.reset();
        demo = std::make_unique<Demo>();
        if (endMs) {
            demo->addEntry(&t, 0, *endMs);
        } else {
            addTimelineRows(*demo, {&t, &v});
        }
        ASSERT_TRUE(demo->start());
        fake::log().clear();
    }

    // At `ms` in `row`, as a seek into the row's middle and then to `ms` leaves it.
    void placeAt(std::int32_t row, std::uint32_t ms) {
        const ScheduleEntry& entry = demo->schedule()[static_cast<std::size_t>(row)];
        demo->seekTo(entry.start + (entry.end - entry.start) / 2);
        demo->seekTo(ms);
        ASSERT_EQ(demo->currentRow(), row);
        ASSERT_EQ(demo->nowMs(), ms);
        fake::log().clear();
    }

    void pause() {
        if (!demo->paused()) {
            demo->togglePause();
        }
        fake::log().clear();
    }

    RecordingPart t{"T"};
    RecordingPart v{"V"};
    std::unique_ptr<Demo> demo;
};
