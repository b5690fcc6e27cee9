#include <csignal>
#include <cstdio>
#include <string>

#include "app/Demo.h"
#include "app/Presentation.h"
#include "capture/CaptureClock.h"
#include "capture/FrameSink.h"
#include "capture/FrameTimes.h"
#include "capture/Options.h"
#include "capture/ProgressBar.h"
#include "platform/StopSignal.h"
#include "platform/capture/CaptureWindow.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "scenes/TalvekPart.h"
#include "scenes/VurnPart.h"

namespace {

constexpr const char* program = "vurntalvek-capture";

int fail(const std::string& error) {
    reportError(program, error);
    return 1;
}

int badOption(const std::string& error) {
    std::fprintf(stderr, "vurntalvek-capture: %s; see vurntalvek-capture --help.\n", error.c_str());
    return 2;
}

std::string stopped(int signal, std::uint64_t done, std::uint64_t count, const FrameSink& sink) {
    return std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " after " +
           std::to_string(done) + " of " + std::to_string(count) + " frames; " + sink.whatIsLeft();
}

int runCapture(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = parseOptions(argc, argv, error);
    if (!options) {
        return badOption(error);
    }
    if (!options->help.empty()) {
        std::printf("%s\n", options->help.c_str());
        return 0;
    }

    capture::setWindowSize(options->width, options->height);
    Settings settings;
    settings.musicPath = options->music;
    settings.fixedScale = options->scale;
    Demo demo(settings);
    if (!reportStartup(demo, program, musicAdvice(options->music))) {
        return 1;
    }
    const std::uint32_t musicMs = Renderer::instance->songLengthMs;
    const std::optional<CaptureRange> range =
        resolveRange(options->fromMs, options->toMs, musicMs, error);
    if (!range) {
        return badOption(error);
    }
    const std::uint64_t count = frameCount(*range, options->fps);
    if (count == 0) {
        return badOption("no frame falls between --from and --to at this --fps");
    }
    std::unique_ptr<FrameSink> sink = openFrameSink(*options, *range, error);
    if (!sink) {
        return fail(error);
    }

    // Declared after the Demo, so they are deleted while its GL context exists.
    OffscreenTarget target(options->width, options->height);
    target.bind();
    TalvekPart tunnel;
    VurnPart lattice;
    addPresentationRows(demo, tunnel, lattice, musicMs);
    std::vector<std::uint32_t> rowEnds;
    for (const ScheduleEntry& row : demo.schedule) {
        rowEnds.push_back(row.end);
    }

    std::uint64_t done = 0;
    bool played = false;
    {
        ProgressBar progress(stderr, count);
        progress.update(0);
        CaptureClock clock(frameTimes(range->fromMs, count, options->fps, rowEnds),
                           [&](std::size_t) {
                               if (!sink->write(target.readPixels(), error)) {
                                   return false;
                               }
                               progress.update(++done);
                               return true;
                           });
        played = demo.run(clock);
    }
    demo.clear();
    if (played && error.empty() && done == count && sink->finish(error)) {
        return 0;
    }
    if (const int signal = StopSignal::received()) {
        const std::string message = stopped(signal, done, count, *sink);
        // Stops ffmpeg and removes what is incomplete before saying so.
        sink.reset();
        return fail(message);
    }
    if (!played) {
        return fail(demo.initError);
    }
    if (!error.empty()) {
        return fail(error);
    }
    return fail("the presentation ended after " + std::to_string(done) + " of " +
                std::to_string(count) + " frames; report this as a bug");
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    int signal = 0;
    {
        const StopSignal stopSignal;
        status = runCapture(argc, argv);
        signal = StopSignal::received();
    }
    if (signal != 0) {
        StopSignal::endAsKilled(signal);
    }
    return status;
}
