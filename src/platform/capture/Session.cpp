/*
 * Holds the one capture session: the frame times, the kept-frame callback and counters of frames
 * drawn, frames kept and timer reads. The timer takes frame times in order through nextTicks, the
 * window calls finishFrame after each frame, and framesRemain tells when to stop. Between frames
 * the GL rasterizer is switched off for frames that are not kept.
 */
#include <GL/glew.h>

#include <utility>

#include "platform/capture/CaptureSession.h"
#include "platform/capture/SessionSteps.h"

namespace capture {
namespace {

// The one capture this process makes, like the real window layer's one window.
struct Session {
    int width = 1280;
    int height = 720;
    std::vector<FrameTime> frames;
    KeptFrameCallback onKept;
    std::size_t drawn = 0;
    std::size_t kept = 0;
    std::size_t reads = 0;
    bool ended = false;
};

Session session;

void prepareFrame(std::size_t index) {
    if (index < session.frames.size() && !session.frames[index].kept) {
        glEnable(GL_RASTERIZER_DISCARD);
    } else {
        glDisable(GL_RASTERIZER_DISCARD);
    }
}

}  // namespace

void setSize(int width, int height) {
    session.width = width;
    session.height = height;
}

void setFrames(std::vector<FrameTime> frames, KeptFrameCallback onKept) {
    session.frames = std::move(frames);
    session.onKept = std::move(onKept);
    session.drawn = 0;
    session.kept = 0;
    session.reads = 0;
    session.ended = false;
    // Frame 0 gets its rasterizer state here, since no finishFrame runs before it.
    prepareFrame(0);
}

std::size_t framesDrawn() {
    return session.drawn;
}

namespace steps {

int width() {
    return session.width;
}

int height() {
    return session.height;
}

bool framesRemain() {
    return !session.ended && session.drawn < session.frames.size();
}

void finishFrame() {
    if (session.drawn >= session.frames.size()) {
        return;
    }
    if (session.frames[session.drawn].kept) {
        if (!session.onKept || !session.onKept(session.kept)) {
            session.ended = true;
        }
        ++session.kept;
    }
    ++session.drawn;
    prepareFrame(session.drawn);
}

std::uint64_t nextTicks() {
    if (session.frames.empty()) {
        return 0;
    }
    // Past the end of the list, each further read repeats the last frame's time.
    const std::size_t index =
        session.reads < session.frames.size() ? session.reads : session.frames.size() - 1;
    ++session.reads;
    const std::uint64_t ms = session.frames[index].ms;
    // For example, 40 ms gives 40,500,000 ns, which a clock truncating to milliseconds reads as
    // 40.
    return ms == 0 ? 0 : ms * 1000000u + 500000u;
}

}  // namespace steps
}  // namespace capture
