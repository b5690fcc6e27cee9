#pragma once

#include <cstdint>
#include <memory>

#include "app/FrameCap.h"
#include "app/FrameClock.h"

// A real-time clock whose frames come no faster than the cap of FrameCap.h:
// where the buffer swap does not wait for the display (Xvfb, some drivers),
// a frame that is early waits, answering input all the while, and only then
// reads the time it will show. Readings say how long of a frame was waiting.
class CappedClock : public FrameClock {
public:
    CappedClock(std::unique_ptr<FrameClock> clock, int targetFps);

    void start(std::uint32_t ms, std::uint32_t endMs) override;
    void moved(std::uint32_t ms) override;
    bool moreFrames() const override;
    Reading frameShown() override;

private:
    std::unique_ptr<FrameClock> clock_;
    int targetFps_;
    FrameCap cap_;
};
