/*
 * Plays audio through a PulseAudio threaded main loop. connect() builds the loop and context and
 * waits for the context to become ready. openStream() attaches a playback stream whose write
 * callback pulls 16-bit frames from the Channel. heardFrames() turns the server's timing report
 * into the number of frames already audible. Callbacks run on the loop's thread and only set flags
 * or timestamps, which the public methods read while holding the main-loop lock.
 */
#include "platform/audio/PulseOutput.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <thread>

#include "platform/audio/Channel.h"
#include "platform/audio/OutputWarning.h"

namespace audio {

namespace {

using Clock = std::chrono::steady_clock;

// What the stream asks the server to hold: enough that a busy machine does
// not starve it, while pauses and moves take effect at once anyway.
constexpr pa_usec_t bufferUsec = 100000;
// How long a server may take to answer before it counts as absent.
constexpr auto answerTime = std::chrono::seconds(3);
// How old the server's last timing report may grow before another is asked
// for; the server's own reports grow rarer the longer a stream plays.
constexpr double freshTiming = 0.04;
// Between reports the place heard moves on with the clock, but not past this:
// a report this late says nothing of now.
constexpr double longestGuess = 0.25;

// Holds the threaded main loop's lock for one scope, so that no early return can leave it locked.
class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) {
        pa_threaded_mainloop_lock(mainloop_);
    }
    ~MainloopLock() { pa_threaded_mainloop_unlock(mainloop_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* mainloop_;
};

// Operations whose completion nobody waits for are released at once; a null from a request that
// failed is skipped.
void unref(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

}  // namespace

PulseOutput::PulseOutput() = default;

// Each early return drops the unique_ptr, so the destructor frees whatever had been made so far.
std::unique_ptr<PulseOutput> PulseOutput::connect(std::string& error) {
    std::unique_ptr<PulseOutput> output(new PulseOutput());
    output->mainloop_ = pa_threaded_mainloop_new();
    if (output->mainloop_ == nullptr) {
        error = "cannot make a main loop";
        return nullptr;
    }
    output->context_ =
        pa_context_new(pa_threaded_mainloop_get_api(output->mainloop_), "VurnTalvek");
    if (output->context_ == nullptr) {
        error = "cannot make a context";
        return nullptr;
    }
    // Set before connecting, so no state change is missed.
    pa_context_set_state_callback(output->context_, onStateChange, output.get());
    if (pa_context_connect(output->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error = pa_strerror(pa_context_errno(output->context_));
        return nullptr;
    }
    if (pa_threaded_mainloop_start(output->mainloop_) < 0) {
        error = "cannot start the main loop";
        return nullptr;
    }
    pa_context* context = output->context_;
    // The lock is held while waiting; waitFor releases it between checks so the loop thread can
    // move the context along.
    const MainloopLock lock(output->mainloop_);
    const bool ready = output->waitFor(
        [context] { return pa_context_get_state(context) == PA_CONTEXT_READY; },
        [context] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)); });
    if (!ready) {
        error = pa_context_get_state(context) == PA_CONTEXT_READY
                    ? "no answer"
                    : pa_strerror(pa_context_errno(context));
        return nullptr;
    }
    return output;
}

PulseOutput::~PulseOutput() {
    if (mainloop_ != nullptr) {
        // Stopped first: no callback runs while the stream and context go.
        pa_threaded_mainloop_stop(mainloop_);
    }
    // The loop is already stopped, so the stream can go without taking the lock.
    closeStream();
    if (context_ != nullptr) {
        // Cleared before disconnecting, so the state change that disconnecting causes does not
        // reach a half-destroyed object.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (mainloop_ != nullptr) {
        pa_threaded_mainloop_free(mainloop_);
    }
}

// Polls every 2 ms instead of waiting on the loop's signal. The caller holds the lock, which is
// released only across the sleep so callbacks can run. A server that never answers gives about
// 1500 checks before the 3 s deadline returns false.
template <typename Ready, typename Broken>
bool PulseOutput::waitFor(Ready ready, Broken broken) {
    const Clock::time_point deadline = Clock::now() + answerTime;
    while (!ready()) {
        if (broken() || Clock::now() > deadline) {
            return false;
        }
        pa_threaded_mainloop_unlock(mainloop_);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(mainloop_);
    }
    return true;
}

bool PulseOutput::openStream(int rate, int channels, Channel& channel, std::string& error) {
    const MainloopLock lock(mainloop_);
    // Only one stream exists at a time: any old one goes before the new one is made.
    closeStream();
    const pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(rate),
                              static_cast<std::uint8_t>(channels)};
    if (!pa_sample_spec_valid(&spec)) {
        error = "a format the server does not take";
        return false;
    }
    stream_ = pa_stream_new(context_, "VurnTalvek", &spec, nullptr);
    if (stream_ == nullptr) {
        error = pa_strerror(pa_context_errno(context_));
        return false;
    }
    // Fields are reset before the callbacks are attached. Until a usable timing report arrives,
    // heardFrames returns what the channel had rendered at opening.
    channel_ = &channel;
    rate_ = rate;
    channels_ = channels;
    corked_ = false;
    timingAsked_ = false;
    lastHeard_ = static_cast<double>(channel.renderedFrames());
    timedAt_ = Clock::now();
    // Attached before connecting, so the first write request is not missed.
    pa_stream_set_state_callback(stream_, onStreamState, this);
    pa_stream_set_write_callback(stream_, onWritable, this);
    pa_stream_set_latency_update_callback(stream_, onTiming, this);
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    // At 44100 Hz stereo, 100000 µs is 4410 frames of 4 bytes, 17640 bytes. The fields set to -1
    // leave their sizes to the server.
    attributes.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(bufferUsec, &spec));
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    // ADJUST_LATENCY asks the server to fit its own latency to tlength; AUTO_TIMING_UPDATE has it
    // send the timing reports that onTiming stamps.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    pa_stream* stream = stream_;
    if (pa_stream_connect_playback(stream, nullptr, &attributes, flags, nullptr, nullptr) < 0 ||
        !waitFor([stream] { return pa_stream_get_state(stream) == PA_STREAM_READY; },
                 [stream] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); })) {
        error = pa_strerror(pa_context_errno(context_));
        // Leaves stream_ null, so failed() and heardFrames see no stream.
        closeStream();
        return false;
    }
    return true;
}

void PulseOutput::open(int rate, int channels, Channel& channel) {
    // Repeated calls with the same format and channel keep the playing stream instead of
    // restarting it.
    if (stream_ != nullptr && rate == rate_ && channels == channels_ && &channel == channel_) {
        return;
    }
    std::string error;
    if (!openStream(rate, channels, channel, error)) {
        warnSilent("no audio output", error);
    }
}

// Callbacks are cleared before disconnecting, so none reaches this object afterwards; callers hold
// the lock or have stopped the loop.
void PulseOutput::closeStream() {
    if (stream_ == nullptr) {
        return;
    }
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_latency_update_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

bool PulseOutput::failed() const {
    return lost_ || stream_ == nullptr || pa_stream_get_state(stream_) != PA_STREAM_READY;
}

void PulseOutput::onStateChange(pa_context* context, void* self) {
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
        static_cast<PulseOutput*>(self)->lost_ = true;
    }
}

void PulseOutput::onStreamState(pa_stream* stream, void* self) {
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
        static_cast<PulseOutput*>(self)->lost_ = true;
    }
}

// Runs on the loop's thread. begin_write may offer a buffer of a different size than the request,
// so each pass trims it to whole frames within what is still asked for. With stereo, frames are 4
// bytes: a request for 10 bytes writes 8, and the 2 left over end the loop.
void PulseOutput::onWritable(pa_stream* stream, std::size_t bytes, void* self) {
    const auto* output = static_cast<PulseOutput*>(self);
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(output->channels_);
    while (bytes >= frameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr) {
            return;
        }
        size = std::min(size, bytes) / frameBytes * frameBytes;
        if (size == 0) {
            // Gives back the buffer that begin_write handed out but that will not be filled.
            pa_stream_cancel_write(stream);
            return;
        }
        output->channel_->render(static_cast<std::int16_t*>(data), size / frameBytes,
                                 output->channels_);
        if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            return;
        }
        bytes -= size;
    }
}

// Stamps each report's arrival, so heardFrames knows how stale the read index is.
void PulseOutput::onTiming(pa_stream*, void* self) {
    static_cast<PulseOutput*>(self)->timedAt_ = Clock::now();
}

// Allows the next stale reading to ask again; no more than one request is outstanding.
void PulseOutput::onTimingAnswered(pa_stream*, int, void* self) {
    static_cast<PulseOutput*>(self)->timingAsked_ = false;
}

void PulseOutput::setPaused(bool paused) {
    const MainloopLock lock(mainloop_);
    if (!failed()) {
        unref(pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr));
        // While corked_ is set, heardFrames stops moving the read index forward with the clock.
        corked_ = paused;
    }
}

void PulseOutput::replace(const std::function<void()>& change) {
    const MainloopLock lock(mainloop_);
    // Runs under the lock, so onWritable cannot render while the change is made; the flush then
    // drops what the server held of the old audio.
    change();
    if (!failed()) {
        unref(pa_stream_flush(stream_, nullptr, nullptr));
    }
}

std::optional<double> PulseOutput::heardFrames() {
    const MainloopLock lock(mainloop_);
    // None open, or lost and said so.
    if (stream_ == nullptr) {
        return std::nullopt;
    }
    // A loss is reported once: closeStream nulls stream_, so later calls take the early return.
    if (failed()) {
        warnSilent("the audio output was lost", pa_strerror(pa_context_errno(context_)));
        closeStream();
        return std::nullopt;
    }
    const double age = std::chrono::duration<double>(Clock::now() - timedAt_).count();
    if (age > freshTiming && !timingAsked_) {
        pa_operation* asked = pa_stream_update_timing_info(stream_, onTimingAnswered, this);
        // A null operation means no request went out, so timingAsked_ stays false and the next
        // call tries again.
        timingAsked_ = asked != nullptr;
        unref(asked);
    }
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (timing == nullptr || timing->write_index_corrupt || timing->read_index_corrupt) {
        // Falls back to the last good value when the indices cannot be trusted.
        return lastHeard_;
    }
    const double frameBytes = sizeof(std::int16_t) * channels_;
    const double bytesPerSecond = frameBytes * rate_;
    const auto written = static_cast<double>(timing->write_index);
    auto read = static_cast<double>(timing->read_index);
    // Between reports, the read index is moved forward by the report's age plus its transport
    // delay. For example, 0.03 s + 0.01 s at 176400 bytes per second adds 7056 bytes, and the cap
    // stops this at 0.25 s.
    if (timing->playing != 0 && !corked_) {
        const double since = age + static_cast<double>(timing->transport_usec) / 1e6;
        read += std::min(since, longestGuess) * bytesPerSecond;
    }
    // Nothing is heard that was never written.
    read = std::min(read, written);
    // Bytes the server has read but that are still inside the sink, sink_usec of them, have not
    // been heard yet.
    const double heardBytes = read - static_cast<double>(timing->sink_usec) / 1e6 * bytesPerSecond;
    const double held = (written - heardBytes) / frameBytes;
    // For example, 100000 bytes written and 82360 heard leaves 4410 stereo frames held, so 50000
    // rendered frames means 45590 heard.
    lastHeard_ = static_cast<double>(channel_->renderedFrames()) - held;
    return lastHeard_;
}

}  // namespace audio
