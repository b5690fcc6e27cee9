#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/Audio.h"

namespace audio {

class Decoder;
class Output;

// The one playing voice. The output's thread pulls samples through render();
// every other call comes from the program's thread. One mutex guards the
// decoder and the position, so a seek or a pause never lands in the middle of
// a block being decoded.
//
// The channel counts the frames it renders for the output and notes where in
// them the music's course changed (a seek, a pause, the end), so that a place
// in the output, such as the frame being heard, maps back to the music.
class Channel {
public:
    // Plays `decoder` from its beginning, unpaused. The channel does not own it.
    void start(Decoder* decoder);
    void stop();
    // Stops only if the channel plays `decoder`, before the caller frees it.
    void detach(const Decoder* decoder);

    void setPaused(bool paused);
    void setPositionMs(std::uint32_t ms);

    // Where the music is as it is heard now: nothing when the output cannot
    // tell (none, or lost), or nothing plays.
    std::optional<Heard> heard() const;

    // From now on the channel plays through `output` (null: none), which
    // holds the music itself while paused or renders silence for it.
    void playThrough(Output* output);

    // Output side. Fills `frames` frames of `channels` interleaved samples,
    // the playing file's format: music while playing, silence when paused
    // (unless the output holds), stopped or past the end.
    void render(std::int16_t* out, std::size_t frames, int channels);
    // Output frames rendered so far.
    std::uint64_t renderedFrames() const;
    // The music frame heard when the output has played `outputFrame` of the
    // frames rendered: where the music stood at the last change before it,
    // moved on as far as it played since. Before the first frame rendered
    // since the last move, the place moved to.
    double musicFrameAt(double outputFrame) const;
    // Whether the output has played every frame of the music once it has
    // played `outputFrame` of the frames rendered.
    bool endHeardAt(double outputFrame) const;

private:
    // Where rendering took a new course: from `outputFrame` on the music
    // moves from `musicFrame`, or stands there.
    struct Mark {
        std::uint64_t outputFrame;
        std::uint64_t musicFrame;
        bool moving;
    };

    // The music was set to the channel's position: what was rendered before
    // no longer counts.
    void moved();
    double musicFrameAtLocked(double outputFrame) const;
    void mark(std::uint64_t musicFrame, bool moving);

    mutable std::mutex mutex_;
    Decoder* decoder_ = nullptr;
    Output* output_ = nullptr;
    bool paused_ = false;
    std::uint64_t position_ = 0;
    std::uint64_t rendered_ = 0;
    std::deque<Mark> marks_;
    // The music frame moved to, until the first frame rendered since is heard.
    std::uint64_t movedTo_ = 0;
    // Where the music runs out on its present course: its length, or the
    // frame past which it could be decoded no further.
    std::uint64_t end_ = 0;
};

}  // namespace audio
