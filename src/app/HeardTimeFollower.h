#pragma once

#include <optional>

// The picture's time, following the music as it is heard. Readings of the
// music come in steps and jitter with the output's blocks and reports, so
// the picture moves on with the frames' real durations and is steered
// towards the music by at most a little each frame; it never runs backwards
// while it plays. It holds where the music holds (a start or a move not yet
// heard, a stalled or suspended output) and shows what is heard when the
// music moves on, and jumps forward only where the music is far ahead (the
// process was stopped). Without a reading it keeps real time alone.
class HeardTimeFollower {
public:
    // Picture and music were set to `seconds`: the picture holds there until
    // the music is heard moving on from it.
    void restart(double seconds);

    // A frame took `frameSeconds` of real time and the music is heard at
    // `heard` (if any output tells). Returns the picture's time.
    double follow(double frameSeconds, std::optional<double> heard);

    double seconds() const { return picture_; }

    // The most the picture's step differs from the frame's real duration,
    // while it follows.
    static constexpr double mostSteer = 0.0015;
    // How far the music must be from the picture for a jump.
    static constexpr double farApart = 0.2;

private:
    double picture_ = 0.0;
    // Holding at the place set until the music moves on from it.
    bool waiting_ = true;
    std::optional<double> lastHeard_;
};
