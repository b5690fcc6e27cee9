/*
 * Builds the time bar's text and cut marks, and times how long the bar stays up. TimeBarTimer adds
 * up frame durations and opens the hold window at the first frame shown after a request.
 */
#include "app/TimeBar.h"

#include <algorithm>

#include "TimeText.h"

std::string timeBarText(std::uint32_t ms, std::uint32_t endMs) {
    // The last frame may step past the end.
    using timeline::ClockUnit;
    return timeline::clockText(std::min(ms, endMs), ClockUnit::milliseconds) + " / " +
           timeline::clockText(endMs, ClockUnit::milliseconds);
}

TimeBarContent timeBarContent(std::uint32_t ms, std::uint32_t endMs,
                              const std::vector<ScheduleEntry>& schedule) {
    TimeBarContent content;
    const std::uint32_t shownMs = std::min(ms, endMs);
    content.text = timeBarText(ms, endMs);
    // With no length there is nothing to divide by, so the bar gets its text but no fill and no
    // cuts.
    if (endMs == 0) {
        return content;
    }
    const auto fraction = [endMs](std::uint32_t at) {
        return static_cast<float>(static_cast<double>(at) / static_cast<double>(endMs));
    };
    content.played = fraction(shownMs);
    for (const ScheduleEntry& row : schedule) {
        // A row starting at 0, or at or past the end, makes no cut. With endMs at 200000, a row
        // starting at 50000 cuts at 0.25.
        if (row.start > 0 && row.start < endMs) {
            content.cuts.push_back(fraction(row.start));
        }
    }
    return content;
}

TimeBarTimer::TimeBarTimer(double holdSeconds) : holdSeconds_(holdSeconds) {}

void TimeBarTimer::frameShown(double frameSeconds) {
    now_ += frameSeconds;
    // Each request restarts the hold from this frame, so repeated input keeps the bar up.
    if (requested_) {
        requested_ = false;
        until_ = now_ + holdSeconds_;
    }
}

double TimeBarTimer::secondsLeft() const {
    return shown() ? until_ - now_ : 0.0;
}
