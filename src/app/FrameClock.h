#pragma once

#include <cstdint>

// The frame loop's only source of time. The demo's clock runs in real time;
// a capture's steps through the times of the frames it wants and takes each
// finished picture.
//
// The loop calls start() once as playback begins, then for every frame
// moreFrames() before it begins and frameShown() once it is shown and its
// input handled. Whenever input sets picture and music to a time together (a
// jump, a resume, a turn of the loop), it calls moved() with that time, which
// the next reading then gives: input takes effect at the end of the frame in
// progress, and that frame's time is not counted.
//
// Its times are whole milliseconds, never past the end: the end itself only
// once the music has ended (every frame of it heard, or with nothing heard,
// the counter past it), so that the loop ends or turns over there, and only
// there.
class FrameClock {
public:
    struct Reading {
        // Real seconds from the last reading (or the start) to this one: how
        // long the frame took.
        double frameSeconds = 0.0;
        // The presentation's time for the next frame.
        std::uint32_t ms = 0;
        // Of frameSeconds, how long the loop waited so as not to draw too
        // often (CappedClock.h): no time the frame's drawing took.
        double waitedSeconds = 0.0;
    };

    virtual ~FrameClock() = default;

    // Playback begins, picture and music at `ms`; the presentation ends at `endMs`.
    virtual void start(std::uint32_t ms, std::uint32_t endMs) = 0;

    // Picture and music were set to `ms` together.
    virtual void moved(std::uint32_t ms) = 0;

    // False once no further frame is wanted: the playback ends.
    virtual bool moreFrames() const = 0;

    // Right after a frame has been shown.
    virtual Reading frameShown() = 0;
};
