#pragma once

#include <cstdint>

// What is asked of the show, by whatever asks it: the keys and the mouse
// (Input.h), the page's controls and its media session (PageCommands.h), and
// the turn of --loop at the end. Picture, music and the current row move
// together; each command takes effect at the end of the frame in progress.
class Transport {
public:
    // How far a step back or on goes: the arrows, and the page's back and forward.
    static constexpr std::int32_t stepMs = 5000;

    virtual ~Transport() = default;

    // Pauses or resumes picture and music together.
    virtual void togglePause() = 0;
    // To `ms`, no further than the end; parts keep what they noted of their
    // earlier visits.
    virtual void seekTo(std::uint32_t ms) = 0;
    // By `deltaMs` back or on, stopping at the start and at the end.
    virtual void seekBy(std::int32_t deltaMs) = 0;
    // Back to the beginning as on a fresh start: every part forgets its
    // visits (paused, it stays paused).
    virtual void startOver() = 0;
    // Ends the show after the frame in progress.
    virtual void stop() = 0;

    // Where the show stands.
    virtual std::uint32_t nowMs() const = 0;
    virtual std::uint32_t endMs() const = 0;
    virtual bool paused() const = 0;
};
