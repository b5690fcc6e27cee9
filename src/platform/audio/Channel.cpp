/*
 * Keeps the music position, a running count of output frames rendered and a short list of marks
 * where the music's course changed, all under one mutex. The program's thread starts, stops,
 * pauses and seeks, and each start, stop or seek resets the marks through moved(). The output's
 * thread calls render, which decodes into its buffer and adds marks; heard and musicFrameAt search
 * those marks for an output frame and add the frames played since.
 */
#include "platform/audio/Channel.h"

#include <algorithm>
#include <iterator>

#include "platform/audio/Decoder.h"
#include "platform/audio/Output.h"

namespace audio {

namespace {

// More changes than an output ever holds unheard; older ones are dropped.
constexpr std::size_t mostMarks = 64;

}  // namespace

void Channel::start(Decoder* decoder) {
    std::lock_guard<std::mutex> lock(mutex_);
    decoder_ = decoder;
    paused_ = false;
    // The position is the frame seek reports, not the one asked for.
    position_ = decoder != nullptr ? decoder->seek(0) : 0;
    moved();
}

void Channel::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    decoder_ = nullptr;
    paused_ = false;
    position_ = 0;
    moved();
}

void Channel::detach(const Decoder* decoder) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decoder_ == decoder) {
        decoder_ = nullptr;
        paused_ = false;
        position_ = 0;
        moved();
    }
}

void Channel::setPaused(bool paused) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With nothing playing a pause is ignored and the output is left as it is.
        if (decoder_ == nullptr) {
            return;
        }
        paused_ = paused;
    }
    // Only the program's thread changes the output.
    if (output_ != nullptr) {
        output_->setPaused(paused);
    }
}

void Channel::setPositionMs(std::uint32_t ms) {
    const auto change = [this, ms] {
        std::lock_guard<std::mutex> lock(mutex_);
        if (decoder_ != nullptr) {
            // 64 bits keep the product from overflowing: 1500 ms at 44100 Hz is 1500 * 44100 /
            // 1000 = 66150 frames.
            const std::uint64_t frame = std::uint64_t{ms} * std::uint64_t(decoder_->rate()) / 1000;
            position_ = decoder_->seek(frame);
            moved();
        }
    };
    // With an output the seek goes through its replace; without one it runs at once.
    if (output_ != nullptr) {
        output_->replace(change);
    } else {
        change();
    }
}

std::optional<Heard> Channel::heard() const {
    if (output_ == nullptr) {
        return std::nullopt;
    }
    const std::optional<double> outputFrame = output_->heardFrames();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!outputFrame || decoder_ == nullptr) {
        return std::nullopt;
    }
    // Whole frames: the music's last one is then exactly its end.
    const auto frames = static_cast<std::uint64_t>(std::max(musicFrameAtLocked(*outputFrame), 0.0));
    // The end counts as heard once the whole frames reach end_, e.g. 1000 of 1000.
    return Heard{frames, static_cast<std::uint32_t>(decoder_->rate()), frames >= end_};
}

void Channel::playThrough(Output* output) {
    std::lock_guard<std::mutex> lock(mutex_);
    output_ = output;
}

void Channel::render(std::int16_t* out, std::size_t frames, int channels) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto width = static_cast<std::size_t>(channels);
    // An output that holds the music while paused still gets music, so decoding goes on under a
    // pause.
    const bool held = output_ != nullptr && output_->holdsWhenPaused();
    std::size_t decoded = 0;
    // A decoder whose channel count differs from the output's gets silence, as its samples would
    // not fit the interleaving.
    if (decoder_ != nullptr && (!paused_ || held) && decoder_->channels() == channels) {
        decoded = decoder_->read(out, frames);
        if (decoded > 0) {
            // Marked at the position before it advances; mark() drops it when it only continues
            // the previous course.
            mark(position_, true);
            position_ += decoded;
            rendered_ += decoded;
        }
        // A short read means decoding ran out, so end_ falls to that frame if it is before the
        // length.
        if (decoded < frames) {
            end_ = std::min(end_, position_);
        }
    }
    // Silence fills the rest and is counted in rendered_ too, so output frames stay in step; e.g.
    // 512 frames with 200 decoded in stereo zero samples 400 to 1023.
    if (decoded < frames) {
        std::fill(out + decoded * width, out + frames * width, std::int16_t{0});
        mark(position_, false);
        rendered_ += frames - decoded;
    }
}

std::uint64_t Channel::renderedFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rendered_;
}

double Channel::musicFrameAt(double outputFrame) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicFrameAtLocked(outputFrame);
}

// False when nothing plays.
bool Channel::endHeardAt(double outputFrame) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoder_ != nullptr && musicFrameAtLocked(outputFrame) >= static_cast<double>(end_);
}

double Channel::musicFrameAtLocked(double outputFrame) const {
    // The first mark after outputFrame; the one before it is the last change at or before it.
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), outputFrame,
                                        [](double frame, const Mark& mark) {
                                            return frame < static_cast<double>(mark.outputFrame);
                                        });
    // No change yet reached: the music stands where it was moved to.
    if (after == marks_.begin()) {
        return static_cast<double>(movedTo_);
    }
    const Mark& last = *std::prev(after);
    // A standing mark gives its own frame; a moving one adds what played since, e.g. {1000, 5000,
    // moving} at 1100.5 gives 5100.5.
    const double into = last.moving ? outputFrame - static_cast<double>(last.outputFrame) : 0.0;
    return static_cast<double>(last.musicFrame) + into;
}

void Channel::moved() {
    marks_.clear();
    movedTo_ = position_;
    // The end goes back to the full length, forgetting any earlier short read.
    end_ = decoder_ != nullptr ? decoder_->lengthFrames() : 0;
}

void Channel::mark(std::uint64_t musicFrame, bool moving) {
    if (!marks_.empty()) {
        const Mark& last = marks_.back();
        // Where the last course would stand now; a mark that just continues it adds nothing, e.g.
        // {0, 0, moving} with 512 rendered and music 512.
        const std::uint64_t along =
            last.moving ? last.musicFrame + (rendered_ - last.outputFrame) : last.musicFrame;
        if (last.moving == moving && along == musicFrame) {
            return;
        }
    }
    marks_.push_back({rendered_, musicFrame, moving});
    // At most 64 marks are kept, the oldest going first.
    if (marks_.size() > mostMarks) {
        marks_.pop_front();
    }
}

}  // namespace audio
