#include "app/HeardTimeFollower.h"

#include <algorithm>

namespace {

// The share of the distance to the music the picture makes up each frame.
constexpr double steerShare = 0.1;

}  // namespace

void HeardTimeFollower::restart(double seconds) {
    picture_ = seconds;
    waiting_ = true;
    lastHeard_.reset();
}

double HeardTimeFollower::follow(double frameSeconds, std::optional<double> heard) {
    const std::optional<double> before = lastHeard_;
    lastHeard_ = heard;
    if (!heard) {
        waiting_ = false;
        picture_ += frameSeconds;
        return picture_;
    }
    if (waiting_) {
        // The first frame after the music is heard moving shows what is heard.
        if (*heard > picture_) {
            picture_ = *heard;
            waiting_ = false;
        }
        return picture_;
    }
    const bool musicMoves = !before || *heard > *before;
    if (!musicMoves) {
        // A stalled or suspended output: the picture waits for the sound,
        // and takes up with it as after a pause.
        picture_ = std::max(picture_, *heard);
        waiting_ = true;
        return picture_;
    }
    const double apart = *heard - (picture_ + frameSeconds);
    if (apart > farApart) {
        picture_ = *heard;
    } else if (apart < -farApart) {
        // Far less music than real time passed (the output ran dry, or the
        // music fell behind): the picture moves on only as far as the music.
        picture_ = std::max(picture_, *heard);
    } else {
        const double steer = std::clamp(apart * steerShare, -mostSteer, mostSteer);
        picture_ += std::max(frameSeconds + steer, 0.0);
    }
    return picture_;
}
