#pragma once

#include <functional>
#include <optional>

#include "platform/audio/Channel.h"
#include "platform/audio/Output.h"

namespace audio_test {

// An output for a channel driven by hand: every frame rendered counts as
// heard at once, so the channel's heard() is where it renders next.
class TapOutput : public audio::Output {
public:
    explicit TapOutput(const audio::Channel& channel) : channel_(channel) {}

    void open(int, int, audio::Channel&) override {}
    bool holdsWhenPaused() const override { return false; }
    void setPaused(bool paused) override { paused_ = paused; }
    void replace(const std::function<void()>& change) override { change(); }
    std::optional<double> heardFrames() override {
        return static_cast<double>(channel_.renderedFrames());
    }

    // Whether the channel last told it to pause.
    bool paused() const { return paused_; }

private:
    const audio::Channel& channel_;
    bool paused_ = false;
};

}  // namespace audio_test
