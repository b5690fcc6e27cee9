#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/FramePacer.h"
#include "app/Input.h"
#include "app/ScheduleEntry.h"
#include "app/Settings.h"
#include "app/StartupFailure.h"
#include "app/TimeBar.h"
#include "app/Transport.h"

class FrameClock;
class Part;
class Renderer;

namespace audio {
class System;
class Sound;
class Channel;
}  // namespace audio

// The presentation: window, music, schedule and the frame loop with its clock.
// It is the show's transport: the window's input (Input.h) and every other
// caller move it through the commands of Transport.h.
class Demo : public Transport {
public:
    explicit Demo(Settings settings = {});
    ~Demo() override;
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // Inserts the row before the first row whose start is not below its own.
    void addEntry(Part* part, std::uint32_t start, std::uint32_t end);

    // Plays the schedule in real time, never more frames a second than the
    // display shows, nor than settings.targetFps when asked for. Returns false when a part failed
    // to initialise (`failure` says why).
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

    // Where the next start begins, as if played to there (the settings' startMs).
    void startAt(std::uint32_t ms) { settings_.startMs = ms; }

    // The music's length as the audio measured it; 0 without music.
    std::uint32_t musicLengthMs() const { return musicLengthMs_; }

    // Removes every row; the parts are neither called nor deleted.
    void clear();

    void togglePause() override;
    // Moves clock, music and current row to `ms`.
    void seekTo(std::uint32_t ms) override;
    void seekBy(std::int32_t deltaMs) override;
    void startOver() override;
    void stop() override;
    std::uint32_t nowMs() const override { return nowMs_; }
    // The last row's end once started: the presentation's time never passes it.
    std::uint32_t endMs() const override { return endMs_; }
    bool paused() const override { return paused_; }

    // Shows the time bar (when the settings have one) for a while from the
    // coming frame on.
    void showTimeBar();

    // From start until the playback ends.
    bool running() const { return running_; }
    const std::vector<ScheduleEntry>& schedule() const { return schedule_; }
    // The index in schedule() of the row being played.
    std::int32_t currentRow() const { return currentIndex_; }
    // The music, until the playback ends.
    bool hasMusic() const { return sound_ != nullptr; }
    const audio::Channel* channel() const { return channel_; }
    // Null until the window has opened with its GL, and after a failure.
    const Renderer* renderer() const { return renderer_.get(); }
    // For drawing outside the schedule in the same window (the frame loop's bench).
    Renderer* renderer() { return renderer_.get(); }
    const Settings& settings() const { return settings_; }
    // Set when the presentation cannot start: by the constructor (music,
    // window) or by start (a scene that does not build).
    const std::optional<StartupFailure>& failure() const { return failure_; }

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

    Settings settings_;
    std::optional<StartupFailure> failure_;
    std::vector<ScheduleEntry> schedule_;
    bool running_ = false;
    std::int32_t currentIndex_ = 0;
    bool paused_ = false;
    // The presentation's time: whole milliseconds, never past endMs_.
    std::uint32_t nowMs_ = 0;
    std::uint32_t endMs_ = 0;
    std::uint32_t musicLengthMs_ = 0;
    audio::System* system_ = nullptr;
    audio::Sound* sound_ = nullptr;
    audio::Channel* channel_ = nullptr;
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
    Input input_;
    // The window's buffer as last sized, where the window brings it up, and
    // how many frames from then on the pacer is not told of.
    std::array<int, 2> bufferSize_{};
    int framesUnmeasured_ = 0;
};
