#pragma once

// Chooses the scale (per axis, of the window's size) at which the scene is
// drawn from the time each frame took, so that playback keeps its frame rate.
// A frame over the budget lowers the scale at once, to where the next frame
// should take a comfortable share of the budget; the scale goes up again only
// after a run of frames with clear headroom, by a small step each time, and
// frames in between change nothing, so a noisy steady load does not make it
// swing. It never leaves [floor, 1].
class ScaleController {
public:
    static constexpr double floor = 0.15;

    explicit ScaleController(double budgetSeconds);

    // Takes the duration of a frame drawn at scale(); returns the scale for
    // the next one.
    double next(double frameSeconds);

    double scale() const { return scale_; }

private:
    double budget_;
    double scale_ = 1.0;
    int calmFrames_ = 0;
    double slowestCalmFrame_ = 0.0;
};
