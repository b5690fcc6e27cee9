#pragma once

// When the next frame may begin, so that frames come no faster than a rate:
// over any run of frames, on average, at most `framesPerSecond` a second. A
// frame that comes late starts the count afresh; no later frame is hurried
// to make up for it.
class FrameCap {
public:
    // The first frame begins at `now`, in seconds.
    void start(double now);

    // Called as each frame ends, at `now`: how long to wait before the next
    // one begins.
    double secondsToWait(double now, double framesPerSecond);

private:
    // When the frame in progress began, as the cap let it.
    double begun_ = 0.0;
};

// A cap of its own that leaves only the display's.
inline constexpr int noFrameCap = 0;

// What the loop holds to: `targetFps` (unless noFrameCap), and never faster
// than the display shows pictures, `refreshRate`, or 60 a second where that
// is not known.
double cappedFrameRate(int targetFps, int refreshRate);
