#pragma once

#include <cstdint>

// What the capture window and timer ask of the session.
namespace capture::steps {

int width();
int height();

// True while frames remain and no kept-frame callback has ended the capture.
bool framesRemain();

// Hands the frame just drawn to the callback when kept, then prepares the GL
// state of the next one.
void finishFrame();

// The tick (1 ns) of the next frame time on each read: the middle of its
// millisecond, so the driver's clock truncates to it; the first read is 0.
std::uint64_t nextTicks();

}  // namespace capture::steps
