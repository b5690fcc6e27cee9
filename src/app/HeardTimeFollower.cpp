#include "app/HeardTimeFollower.h"

#include <algorithm>

namespace {

// The share of the distance to the music the picture makes up each frame.
constexpr double steerShare = 0.1;

}  // namespace

void HeardTimeFollower::restart(double ms) {
    picture_ = ms;
    waiting_ = true;
    lastHeard_.reset();
}

double HeardTimeFollower::follow(double frameMs, std::optional<double> heardMs) {
    const std::optional<double> before = lastHeard_;
    lastHeard_ = heardMs;
    if (!heardMs) {
        waiting_ = false;
        picture_ += frameMs;
        return picture_;
    }
    if (waiting_) {
        // The first frame after the music is heard moving shows what is heard.
        if (*heardMs > picture_) {
            picture_ = *heardMs;
            waiting_ = false;
        }
        return picture_;
    }
    const bool musicMoves = !before || *heardMs > *before;
    if (!musicMoves) {
        // A stalled or suspended output: the picture waits for the sound,
        // and takes up with it as after a pause.
        picture_ = std::max(picture_, *heardMs);
        waiting_ = true;
        return picture_;
    }
    const double apart = *heardMs - (picture_ + frameMs);
    if (apart > farApartMs) {
        picture_ = *heardMs;
    } else if (apart < -farApartMs) {
        // Far less music than real time passed (the output ran dry, or the
        // music fell behind): the picture moves on only as far as the music.
        picture_ = std::max(picture_, *heardMs);
    } else {
        const double steer = std::clamp(apart * steerShare, -mostSteerMs, mostSteerMs);
        picture_ += std::max(frameMs + steer, 0.0);
    }
    return picture_;
}
