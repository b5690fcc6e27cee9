#pragma once

#include <optional>

// The picture's time, in milliseconds with their fraction, following the
// music as it is heard. Readings of the music come in steps and jitter with
// the output's blocks and reports, so the picture moves on with the frames'
// real durations and is steered towards the music by at most a little each
// frame; it never runs backwards while it plays. It holds where the music
// holds (a start or a move not yet heard, a stalled or suspended output) and
// shows what is heard when the music moves on, and jumps forward only where
// the music is far ahead (the process was stopped). Without a reading it
// keeps real time alone. Milliseconds, not seconds: a whole millisecond set
// or heard is then exactly that millisecond when cut.
class HeardTimeFollower {
public:
    // Picture and music were set to `ms`: the picture holds there until the
    // music is heard moving on from it.
    void restart(double ms);

    // A frame took `frameMs` of real time and the music is heard at
    // `heardMs` (if any output tells). Returns the picture's time.
    double follow(double frameMs, std::optional<double> heardMs);

    double ms() const { return picture_; }

    // The most the picture's step differs from the frame's real duration,
    // while it follows.
    static constexpr double mostSteerMs = 1.5;
    // How far the music must be from the picture for a jump.
    static constexpr double farApartMs = 200.0;

private:
    double picture_ = 0.0;
    // Holding at the place set until the music moves on from it.
    bool waiting_ = true;
    std::optional<double> lastHeard_;
};
