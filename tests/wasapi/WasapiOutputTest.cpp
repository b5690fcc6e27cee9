// The WASAPI output on the system's real default device (under wine, its
// PulseAudio driver into a server of the test's own), playing the silence of
// a channel with nothing to play: what it says was heard must follow the
// counter at the stream's rate, stand still while paused, and after a move
// start from the frames rendered since, not from what the device dropped.
// Prints one line per case; exits 1 when any failed. With --until-lost, it
// plays until the device goes and checks that it then says nothing.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Channel.h"
#include "platform/audio/WasapiOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

// The engine moves in periods of 10 ms, and a busy machine wakes late.
constexpr double slack = 0.04;
// Wine's driver counts a period played for each tick of its timer: on a
// machine with more to run than cores its ticks come late, and its clock has
// been seen to run at half the counter's pace for seconds.
constexpr double slowestClock = 0.4;

struct Format {
    int rate;
    int channels;
};

// An output playing `channel` in `format`, or why there is none.
struct Playing {
    std::unique_ptr<audio::WasapiOutput> output;
    std::string error;
};

Playing play(audio::Channel& channel, Format format) {
    Playing playing;
    playing.output = audio::WasapiOutput::connect(playing.error);
    if (playing.output != nullptr &&
        !playing.output->openStream(format.rate, format.channels, channel, playing.error)) {
        playing.output.reset();
    }
    if (playing.output != nullptr) {
        channel.playThrough(playing.output.get());
    }
    return playing;
}

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class Case {
public:
    explicit Case(const std::string& name) : name_(name) {}

    void expect(bool ok, const std::string& what) {
        if (!ok) {
            failures_.push_back(what);
        }
    }

    // The frames heard, or a failure when the output says nothing.
    double heard(audio::WasapiOutput& output) {
        const std::optional<double> frames = output.heardFrames();
        expect(frames.has_value(), "heardFrames() said nothing while the device was there");
        return frames.value_or(0.0);
    }

    // What `output` heard over `seconds` of the counter, in seconds at `rate`,
    // against those seconds.
    void expectAdvance(audio::WasapiOutput& output, int rate, double seconds,
                       const std::string& when) {
        const double before = heard(output);
        const Clock::time_point start = Clock::now();
        sleepFor(seconds);
        const double after = heard(output);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        const double advanced = (after - before) / rate;
        expect(advanced >= slowestClock * took && advanced <= took + slack,
               when + ": heard " + std::to_string(advanced) + " s in " + std::to_string(took) +
                   " s of the counter");
    }

    // What the stream holds of the frames rendered, and no more, is still to
    // be heard: it holds 100 ms, and the engine has always taken some.
    void expectHeld(audio::WasapiOutput& output, const audio::Channel& channel, int rate,
                    const std::string& when) {
        const double held = (static_cast<double>(channel.renderedFrames()) - heard(output)) / rate;
        expect(held > 0.0 && held <= 0.1 + slack,
               when + ": the stream holds " + std::to_string(held) + " s unheard");
    }

    bool report() const {
        if (failures_.empty()) {
            std::printf("ok %s\n", name_.c_str());
        }
        for (const std::string& failure : failures_) {
            std::printf("FAIL %s: %s\n", name_.c_str(), failure.c_str());
        }
        return failures_.empty();
    }

private:
    std::string name_;
    std::vector<std::string> failures_;
};

// Any rate and channel count the music may have: the engine converts them to
// its own mix format.
void heardFollowsTheCounter(Case& test, Format format) {
    audio::Channel channel;
    Playing playing = play(channel, format);
    if (playing.output == nullptr) {
        test.expect(false, "no output: " + playing.error);
        return;
    }
    sleepFor(0.5);
    test.expectAdvance(*playing.output, format.rate, 0.6, "playing");
    test.expectHeld(*playing.output, channel, format.rate, "playing");
}

void aPauseHoldsAndAResumeGoesOn(Case& test) {
    constexpr Format format{44100, 2};
    audio::Channel channel;
    Playing playing = play(channel, format);
    if (playing.output == nullptr) {
        test.expect(false, "no output: " + playing.error);
        return;
    }
    audio::WasapiOutput& output = *playing.output;
    sleepFor(0.3);
    output.setPaused(true);
    const double paused = test.heard(output);
    sleepFor(0.4);
    test.expect(test.heard(output) == paused, "heard moved while paused");
    output.setPaused(false);
    test.expectAdvance(output, format.rate, 0.5, "resumed");
}

// Frames rendered before the move and dropped with the buffer are never heard.
void aMoveStartsFromTheFramesRenderedSince(Case& test, bool paused) {
    constexpr Format format{44100, 2};
    audio::Channel channel;
    Playing playing = play(channel, format);
    if (playing.output == nullptr) {
        test.expect(false, "no output: " + playing.error);
        return;
    }
    audio::WasapiOutput& output = *playing.output;
    sleepFor(0.3);
    output.setPaused(paused);
    std::uint64_t movedAt = 0;
    output.replace([&channel, &movedAt] { movedAt = channel.renderedFrames(); });
    const double heard = test.heard(output) - static_cast<double>(movedAt);
    test.expect(heard >= 0.0 && heard <= slack * format.rate,
                "heard " + std::to_string(heard / format.rate) + " s past the move at once");
    if (paused) {
        sleepFor(0.3);
        test.expect(test.heard(output) == static_cast<double>(movedAt),
                    "heard moved past the move while paused");
        output.setPaused(false);
    }
    test.expectAdvance(output, format.rate, 0.5, "after the move");
    test.expectHeld(output, channel, format.rate, "after the move");
}

int untilLost() {
    audio::Channel channel;
    Playing playing = play(channel, {44100, 2});
    if (playing.output == nullptr) {
        std::printf("FAIL lost: no output: %s\n", playing.error.c_str());
        return 1;
    }
    std::printf("playing\n");
    std::fflush(stdout);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (playing.output->heardFrames().has_value()) {
        if (Clock::now() > deadline) {
            std::printf("FAIL lost: heard on for 20 s\n");
            return 1;
        }
        sleepFor(0.01);
    }
    for (int again = 0; again < 10; ++again) {
        if (playing.output->heardFrames().has_value()) {
            std::printf("FAIL lost: heard again after the loss\n");
            return 1;
        }
    }
    std::printf("ok lost\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--until-lost") == 0) {
        return untilLost();
    }
    const std::vector<std::pair<std::string, std::function<void(Case&)>>> cases = {
        {"44100 Hz stereo",
         [](Case& test) {
             heardFollowsTheCounter(test, {44100, 2});
         }},
        {"48000 Hz stereo",
         [](Case& test) {
             heardFollowsTheCounter(test, {48000, 2});
         }},
        {"22050 Hz mono",
         [](Case& test) {
             heardFollowsTheCounter(test, {22050, 1});
         }},
        {"a pause holds", aPauseHoldsAndAResumeGoesOn},
        {"a move while playing",
         [](Case& test) { aMoveStartsFromTheFramesRenderedSince(test, false); }},
        {"a move while paused",
         [](Case& test) { aMoveStartsFromTheFramesRenderedSince(test, true); }},
    };
    bool passed = true;
    for (const auto& [name, run] : cases) {
        Case test(name);
        run(test);
        passed = test.report() && passed;
    }
    return passed ? 0 : 1;
}
