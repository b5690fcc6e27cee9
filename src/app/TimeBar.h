#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ScheduleEntry.h"
#include "render/TimeBarPainter.h"

// "now / end" at `ms` of a presentation ending at `endMs`, to the millisecond.
std::string timeBarText(std::uint32_t ms, std::uint32_t endMs);

// What the bar shows at `ms` of a presentation ending at `endMs`: a cut where
// each row of `schedule` but the first starts, and "now / end".
TimeBarContent timeBarContent(std::uint32_t ms, std::uint32_t endMs,
                              const std::vector<ScheduleEntry>& schedule);

// When the bar shows: from a request (input) until `holdSeconds` after the
// last one, timed by the frame clock's readings.
class TimeBarTimer {
public:
    explicit TimeBarTimer(double holdSeconds);

    // Input asks for the bar; its time starts when the frame that handled the
    // input has been shown.
    void request() { requested_ = true; }

    // A frame was shown, `frameSeconds` after the one before.
    void frameShown(double frameSeconds);

    bool shown() const { return now_ < until_; }

    // Until it goes, at the last reading; 0 once gone.
    double secondsLeft() const;

private:
    double holdSeconds_;
    bool requested_ = false;
    // Real seconds since it was made, at the last frame shown.
    double now_ = 0.0;
    double until_ = 0.0;
};
