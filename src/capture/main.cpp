#include <csignal>
#include <cstdio>
#include <string>

#include "app/Presentation.h"
#include "capture/BoxFilter.h"
#include "capture/CaptureClock.h"
#include "capture/CaptureDescription.h"
#include "capture/FrameFolder.h"
#include "capture/FrameSink.h"
#include "capture/FrameTimes.h"
#include "capture/Options.h"
#include "capture/ProgressBar.h"
#include "capture/SavedFrame.h"
#include "platform/Audio.h"
#include "platform/Program.h"
#include "platform/StopSignal.h"
#include "platform/capture/CaptureWindow.h"
#include "render/OffscreenTarget.h"

namespace {

constexpr const char* name = "vurntalvek-capture";
// Enough to stop ffmpeg and remove what is incomplete; past this, the program
// ends where it is (a frame too large to finish in time, say).
constexpr unsigned stopGraceSeconds = 5;

int fail(const std::string& error) {
    program::reportError(name, error);
    return 1;
}

int badOption(const std::string& error) {
    std::fprintf(stderr, "vurntalvek-capture: %s; see vurntalvek-capture --help.\n", error.c_str());
    return 2;
}

std::string stopped(int signal, std::uint64_t done, std::uint64_t count, const std::string& left) {
    return std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " after " +
           std::to_string(done) + " of " + std::to_string(count) + " frames; " + left;
}

// How a run ends whose output did not open: stopped on the way, or failed with `error`.
int openFailed(const Options& options, std::uint64_t count, const std::string& error) {
    if (const int signal = StopSignal::received()) {
        return fail(stopped(signal, 0, count, nothingWrittenTo(options.out)));
    }
    return fail(error);
}

// How a run that ended early ends: stopped by a signal, or failed with `error`.
int endEarly(std::unique_ptr<FrameSink>& sink, std::uint64_t done, std::uint64_t count,
             const std::string& error) {
    if (const int signal = StopSignal::received()) {
        const std::string message = stopped(signal, done, count, sink->whatIsLeft());
        // Stops ffmpeg and removes what is incomplete before saying so.
        sink.reset();
        return fail(message);
    }
    return fail(error);
}

struct SystemReleaser {
    void operator()(audio::System* system) const { audio::release(system); }
};

struct SoundReleaser {
    void operator()(audio::Sound* sound) const { audio::release(sound); }
};

// The music's length as a capture measures it, without a window; nothing,
// with the reason said, when it cannot be played.
std::optional<std::uint32_t> musicLengthMs(const std::string& path) {
    const std::unique_ptr<audio::System, SystemReleaser> system(audio::createSystem());
    std::string error;
    const std::unique_ptr<audio::Sound, SoundReleaser> sound(
        audio::createSound(system.get(), path.c_str(), error));
    if (!sound) {
        fail("cannot play \"" + path + "\": " + error + "; " + musicAdvice(path));
        return std::nullopt;
    }
    std::uint32_t ms = 0;
    audio::getLengthMs(sound.get(), &ms);
    return ms;
}

// The times the options ask for in music of `musicMs`, with a frame at least;
// nothing, with the bad option said, when they do not fit.
std::optional<CaptureRange> rangeWithFrames(const Options& options, std::uint32_t musicMs) {
    std::string error;
    const std::optional<CaptureRange> range =
        resolveRange(options.fromMs, options.toMs, musicMs, error);
    if (!range) {
        badOption(error);
        return std::nullopt;
    }
    if (frameCount(*range, options.fps) == 0) {
        badOption("no frame falls between --from and --to at this --fps");
        return std::nullopt;
    }
    return range;
}

// The same, in the music as measured without a window; `status` says how
// to end when there is none.
std::optional<CaptureRange> rangeInMusic(const Options& options, int& status) {
    const std::optional<std::uint32_t> musicMs = musicLengthMs(options.music);
    if (!musicMs) {
        status = 1;
        return std::nullopt;
    }
    const std::optional<CaptureRange> range = rangeWithFrames(options, *musicMs);
    status = range ? 0 : 2;
    return range;
}

// True when the folder to join holds the frames of this capture.
bool joinFolderFits(const Options& options, const CaptureRange& range, std::string& error) {
    const std::optional<std::string> music = musicFingerprint(options.music, error);
    return music &&
           folderHoldsCapture(options.join, describeCapture(options, range, *music), error);
}

// What this capture or join would refuse before its first frame, found
// without a display and without writing anything.
int runCheck(const Options& options) {
    int status = 0;
    const std::optional<CaptureRange> range = rangeInMusic(options, status);
    if (!range) {
        return status;
    }
    std::string error;
    if ((!options.join.empty() && !joinFolderFits(options, *range, error)) ||
        !checkFrameSink(options, *range, error)) {
        return fail(error);
    }
    return 0;
}

// The video OUT of the frames the shards of this capture left in the folder.
int runJoin(const Options& options) {
    int status = 0;
    const std::optional<CaptureRange> range = rangeInMusic(options, status);
    if (!range) {
        return status;
    }
    const std::uint64_t count = frameCount(*range, options.fps);
    std::string error;
    if (!joinFolderFits(options, *range, error)) {
        return fail(error);
    }
    std::unique_ptr<FrameSink> sink = openFrameSink(options, *range, 0, error);
    if (!sink) {
        return openFailed(options, count, error);
    }
    std::uint64_t done = 0;
    {
        ProgressBar progress(stderr, count);
        progress.update(0);
        std::vector<std::uint8_t> rgba;
        while (done < count && StopSignal::received() == 0 &&
               readSavedFrame(options.join, done, options.width, options.height, rgba, error) &&
               sink->write(rgba, error)) {
            progress.update(++done);
        }
    }
    if (done == count && StopSignal::received() == 0 && sink->finish(error)) {
        return 0;
    }
    return endEarly(sink, done, count, error);
}

// Says why the presentation could not start, as the capture words it; the status.
int startupFailed(const StartupFailure& failure, const Settings& settings) {
    const std::string sentence = describe(failure, settings);
    switch (failure.kind) {
        case StartupFailure::Kind::music:
            return fail(sentence + "; " + musicAdvice(settings.musicPath));
        case StartupFailure::Kind::windowSystem:
        case StartupFailure::Kind::window:
        case StartupFailure::Kind::glEntryPoints:
            return fail(sentence + "; it needs an X display with OpenGL 3.3 or newer");
        case StartupFailure::Kind::windowTooLarge:
            return badOption(sentence + "; give a smaller --width, --height or --supersample");
        case StartupFailure::Kind::sceneBuild:
            break;
    }
    return fail(sentence);
}

// The frames of the capture, or of its shard, drawn by the demo's driver.
int runCapture(const Options& options) {
    const int drawWidth = options.width * options.supersample;
    const int drawHeight = options.height * options.supersample;
    capture::setWindowSize(drawWidth, drawHeight);
    Settings settings;
    settings.musicPath = options.music;
    settings.fixedScale = options.scale;
    settings.requireMusic = true;
    Presentation presentation(settings);
    if (presentation.failure()) {
        return startupFailed(*presentation.failure(), settings);
    }
    Demo& demo = presentation.demo();
    const std::optional<CaptureRange> range = rangeWithFrames(options, demo.musicLengthMs());
    if (!range) {
        return 2;
    }
    const std::uint64_t total = frameCount(*range, options.fps);
    const FrameSpan span = options.shard
                               ? shardSpan(total, options.shard->index, options.shard->count)
                               : FrameSpan{0, total};
    // A shard starts at its first frame, as if played to there.
    demo.startAt(frameMs(range->fromMs, span.first, options.fps));
    std::string error;
    std::unique_ptr<FrameSink> sink = openFrameSink(options, *range, span.first, error);
    if (!sink) {
        return openFailed(options, span.count, error);
    }
    // A shard of a capture with fewer frames than shards may have none to draw.
    if (span.count == 0) {
        return 0;
    }

    OffscreenTarget target(drawWidth, drawHeight);
    target.bind();
    std::uint64_t done = 0;
    bool played = false;
    {
        ProgressBar progress(stderr, span.count);
        progress.update(0);
        std::vector<std::uint8_t> reduced;
        CaptureClock clock(frameTimes(range->fromMs, span, options.fps), [&](std::size_t) {
            const std::vector<std::uint8_t> samples = target.readPixels();
            if (options.supersample > 1) {
                reduceBoxes(samples, options.width, options.height, options.supersample, reduced);
            }
            if (!sink->write(options.supersample > 1 ? reduced : samples, error)) {
                return false;
            }
            progress.update(++done);
            return true;
        });
        played = demo.run(clock);
    }
    if (played && error.empty() && done == span.count && sink->finish(error)) {
        return 0;
    }
    if (!played && StopSignal::received() == 0) {
        return startupFailed(*presentation.failure(), settings);
    }
    return endEarly(sink, done, span.count,
                    error.empty()
                        ? "the presentation ended after " + std::to_string(done) + " of " +
                              std::to_string(span.count) + " frames; report this as a bug"
                        : error);
}

int run(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = parseOptions(argc, argv, error);
    if (!options) {
        return badOption(error);
    }
    if (!options->help.empty()) {
        std::printf("%s\n", options->help.c_str());
        return 0;
    }
    if (options->check) {
        return runCheck(*options);
    }
    return options->join.empty() ? runCapture(*options) : runJoin(*options);
}

}  // namespace

int main(int argc, char** argv) {
    return program::runStoppable(name, stopGraceSeconds,
                                 "give a smaller --width, --height or --supersample",
                                 [argc, argv] { return run(argc, argv); });
}
