#pragma once

// Chooses the scale (per axis, of the window's size) at which the scene is
// drawn from the time each frame took, so that playback keeps its frame rate.
//
// A frame over the budget lowers the scale at once, to where the next frame
// should take a comfortable share of the budget. The scale goes up only after
// a run of frames that all kept the budget, by a small step, and only as far
// as even the slowest of them would still leave that comfortable share; frames
// in between change nothing, so a noisy steady load does not make it swing.
// It never leaves [its floor, 1].
//
// What a frame costs is modelled as a fixed part (the bring-up, the swap)
// plus a part that grows with the pixels drawn, the square of the scale; the
// two are told apart from the last two runs at different scales. Until there
// are two, all of a frame's time is taken to grow with the pixels, which can
// only underestimate how far the scale may go up.
class ScaleController {
public:
    // The floor unless told another.
    static constexpr double floor = 0.15;

    // Starts at `startScale` (clamped to [lowest, 1]).
    ScaleController(double budgetSeconds, double startScale, double lowest = floor);

    // Takes the duration of a frame drawn at scale(); returns the scale for
    // the next one.
    double next(double frameSeconds);

    double scale() const { return scale_; }

private:
    // Frames drawn at one scale, one after another: the slowest of the
    // latest window of calm frames, 0 before there was one.
    struct Run {
        double scale = 0.0;
        double slowest = 0.0;
    };

    void changeScale(double scale);
    // The scale at which the slowest frame of the current run would take `seconds`.
    double scaleTaking(double seconds) const;

    double budget_;
    double floor_;
    double scale_;
    Run run_;
    Run previousRun_;
    int calmFrames_ = 0;
    double windowSlowest_ = 0.0;
};
