#pragma once

#include <cstdint>

// The frame loop's only source of time. The demo reads the system's counter;
// a capture steps through the times of the frames it wants and takes each
// finished picture.
//
// The loop calls start() once, as the music starts, and then for every frame
// moreFrames() before it begins, pictureWanted() before it draws, and
// frameShown() once the frame is shown and its input handled. Unless paused,
// the demo time advances by the difference of successive readings.
class FrameClock {
public:
    virtual ~FrameClock() = default;

    // Readings per second.
    virtual std::uint64_t frequency() const = 0;

    // The reading that stands for demo time 0.
    virtual std::uint64_t start() = 0;

    // False once no further frame is wanted: the playback ends.
    virtual bool moreFrames() const = 0;

    // Whether anybody looks at the coming frame. A frame nobody looks at only
    // carries the driver through its rows; its scene need not be drawn.
    virtual bool pictureWanted() const = 0;

    // The reading right after a frame has been shown.
    virtual std::uint64_t frameShown() = 0;
};
