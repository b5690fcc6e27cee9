#pragma once

#include "StereoBuffer.h"

// Send effects that give the dry instruments a room and some echo.
namespace soundtrack {

// Echoes that bounce between the channels, each one duller than the last.
// Replaces `buffer` with the echoes only.
void pingPongDelay(StereoBuffer& buffer, double seconds, float feedback);

// A small hall: parallel damped combs into allpasses, tuned differently per channel
// so the tail comes out wide. Replaces `buffer` with the wet signal only.
void reverb(StereoBuffer& buffer, float decayTime);

}  // namespace soundtrack
