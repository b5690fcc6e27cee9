#include "app/FrameCap.h"

#include <algorithm>

namespace {

// The most displays show, where a display does not say.
constexpr int unknownRefreshRate = 60;

}  // namespace

void FrameCap::start(double now) {
    begun_ = now;
}

double FrameCap::secondsToWait(double now, double framesPerSecond) {
    // From when the frame was due to begin, not when a wait let it: waits
    // that end late do not add up.
    begun_ = std::max(now, begun_ + 1.0 / framesPerSecond);
    return begun_ - now;
}

double cappedFrameRate(int targetFps, int refreshRate) {
    const int displayRate = refreshRate > 0 ? refreshRate : unknownRefreshRate;
    return targetFps == noFrameCap ? displayRate : std::min(targetFps, displayRate);
}
