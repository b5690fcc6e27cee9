#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/FramePacer.h"
#include "app/ScheduleEntry.h"
#include "app/Settings.h"
#include "app/StartupFailure.h"
#include "app/TimeBar.h"

class FrameClock;
class Part;
class Renderer;

namespace audio {
class System;
class Sound;
class Channel;
}  // namespace audio

// The presentation: window, music, schedule and the frame loop with its clock.
// Exactly one exists; the input handlers reach it through `instance`.
class Demo {
public:
    explicit Demo(Settings settings = {});
    ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // Inserts the row before the first row whose start is not below its own.
    void addEntry(Part* part, std::uint32_t start, std::uint32_t end);

    // Plays the schedule in real time, at most settings.targetFps frames a
    // second and never more than the display shows. Returns false when a part failed to
    // initialise (`failure` says why).
    bool run();
    // Plays the schedule at the times `clock` gives: start, then every step.
    bool run(FrameClock& clock);

    // The playback a frame at a time, for a caller that cannot wait in a loop
    // (a browser's animation frames). start prepares every part, starts the
    // music and enters the first row; false when a part failed to initialise.
    // Each step is one frame; false once the playback has ended, with
    // everything released.
    bool start();
    bool start(FrameClock& clock);
    bool step();

    // The music's length as the audio measured it; 0 without music.
    std::uint32_t musicLengthMs() const;

    // Removes every row; the parts are neither called nor deleted.
    void clear();

    // Moves clock, music and current row to `ms`, and shows the time bar.
    // Parts keep what they noted of their earlier visits.
    void seek(std::uint32_t ms);

    // Back to the beginning as on a fresh start: every part forgets its
    // visits, and picture and music start from 0 (paused, it stays paused).
    void startOver();

    // Pauses or resumes picture and music together, and shows the time bar.
    void togglePause();

    // Shows the time bar (when the settings have one) for a while from the
    // coming frame on.
    void showTimeBar();

    // Where the pointer is; a move shows the time bar.
    void pointerAt(int x, int y);

    static Demo* instance;

    std::vector<ScheduleEntry> schedule;
    bool running = false;
    std::string title = "VurnTalvek";
    // The size asked of the window system: the settings'.
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    std::int32_t currentIndex = 0;
    bool paused = false;
    // The presentation's time: whole milliseconds, never past endMs.
    std::uint32_t nowMs = 0;
    std::uint32_t endMs = 0;
    audio::System* system = nullptr;
    audio::Sound* sound = nullptr;
    audio::Channel* channel = nullptr;

    Settings settings;
    // Set when the presentation cannot start: by the constructor (music,
    // window) or by start (a scene that does not build).
    std::optional<StartupFailure> failure;

private:
    void abandonStartup(StartupFailure::Kind kind);
    // The music as heard.
    std::unique_ptr<FrameClock> heardClock();
    void endPlayback();
    // Picture and music to `ms`, the rows as they stand.
    void setTime(std::uint32_t ms);
    // Makes the row of `ms` current as playing on to it would: each row from
    // the current one is left and the next entered in turn, a row passed over
    // at its start and the row of `ms` at `ms`.
    void playRowsTo(std::uint32_t ms);
    void drawTimeBar();
    // Sizes the window's buffer for the scene `plan` draws: true when it is
    // the reduced picture's, for the window to bring up.
    bool sizeWindowBuffer(const FramePlan& plan);
    PictureKey picture() const;

    // The clock start() or run() uses when given none.
    std::unique_ptr<FrameClock> ownClock_;
    // While playing: the clock the frames take their time from.
    FrameClock* clock_ = nullptr;
    // Set when picture and music moved during the frame in progress.
    bool moved_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TimeBarPainter> timeBarPainter_;
    FramePacer pacer_;
    TimeBarTimer timeBarTimer_;
    std::uint32_t seeks_ = 0;
    std::optional<std::pair<int, int>> pointer_;
    // The window's buffer as last sized, where the window brings it up, and
    // how many frames from then on the pacer is not told of.
    std::array<int, 2> bufferSize_{};
    int framesUnmeasured_ = 0;
};
