#pragma once

#include <functional>
#include <optional>

namespace audio {

class Channel;

// Where the channel's samples go: a device or a sound server, pulling them on
// a thread of its own.
class Output {
public:
    virtual ~Output() = default;

    // Plays what `channel` renders, in this format, from now on; the output
    // may be given a channel again, in another format.
    virtual void open(int rate, int channels, Channel& channel) = 0;

    // Whether pausing holds the output where it is (the channel then renders
    // on into what it holds), or the channel must render silence instead.
    virtual bool holdsWhenPaused() const = 0;
    virtual void setPaused(bool paused) = 0;

    // Runs `change`, a move of the music, where no block is being rendered,
    // and drops what the output still holds of the music before it, as far as
    // it can.
    virtual void replace(const std::function<void()>& change) = 0;

    // How many of the frames the channel rendered have been heard by now,
    // with a fraction; nothing when the output cannot tell: it plays
    // nowhere, or was lost.
    virtual std::optional<double> heardFrames() = 0;
};

}  // namespace audio
