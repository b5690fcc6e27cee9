// Plays each scene for a few seconds in the real demo, fullscreen on the
// display, with the scale chosen automatically and, for comparison, at full
// scale, and reports the frames per second, the share of late frames and the
// scales chosen. Each run is a process of its own (a window system is opened
// once per process): without arguments this program runs itself once per row
// of the table.
// Usage: playback_bench [SECONDS]   (default 8; the music lasts 10)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "Timeline.h"
#include "app/Demo.h"
#include "app/MusicClock.h"
#include "platform/Audio.h"
#include "render/Renderer.h"
#include "scenes/ScenePart.h"

namespace {

// A scene shown from a later demo time than the row's own.
class ShiftedPart : public Part {
public:
    ShiftedPart(Part& scene, std::uint32_t shiftMs) : scene_(scene), shiftMs_(shiftMs) {}

    bool init() override {
        initialized = scene_.init();
        initError = scene_.initError;
        return initialized;
    }
    void enter(std::uint32_t ms) override { scene_.enter(ms + shiftMs_); }
    void render(std::uint32_t ms, Renderer& renderer) override {
        scene_.render(ms + shiftMs_, renderer);
    }

private:
    Part& scene_;
    std::uint32_t shiftMs_;
};

// The demo's clock, noting how long each frame took and at which scale it was drawn.
class NotingClock : public MusicClock {
public:
    explicit NotingClock(const Demo& demo)
        : MusicClock(
              [&demo](audio::Heard& heard) { return audio::getHeard(demo.channel(), &heard); }),
          demo_(demo) {}

    Reading frameShown() override {
        const Reading reading = MusicClock::frameShown();
        seconds.push_back(reading.frameSeconds);
        scales.push_back(demo_.renderer()->plan.scale);
        return reading;
    }

    std::vector<double> seconds;
    std::vector<float> scales;

private:
    const Demo& demo_;
};

double percentile(std::vector<float> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// One run: prints "frames seconds late lowScale medianScale highScale".
int playOnce(const char* scene, const char* scale, std::uint32_t ms) {
    Settings settings;
    settings.musicPath = BENCH_MUSIC;
    if (std::strcmp(scale, "auto") != 0) {
        settings.fixedScale = static_cast<float>(std::atof(scale));
    }
    settings.requireMusic = true;
    Demo demo(settings);
    if (demo.failure()) {
        std::fprintf(stderr, "playback_bench: %s; check the benchmark's build folder.\n",
                     describe(*demo.failure(), settings).c_str());
        return 1;
    }
    ScenePart tunnel(timeline::scene("tunnel"));
    ScenePart lattice(timeline::scene("lattice"));
    const bool isTunnel = std::strcmp(scene, "tunnel") == 0;
    // The last tunnel row and the first lattice row.
    ShiftedPart shown(
        isTunnel ? static_cast<Part&>(tunnel) : lattice,
        isTunnel ? timeline::lastStartMs("tunnel") : timeline::firstStartMs("lattice"));
    demo.addEntry(&shown, 0, ms);
    NotingClock clock(demo);
    if (!demo.run(clock)) {
        std::fprintf(stderr, "playback_bench: %s.\n", describe(*demo.failure(), settings).c_str());
        return 1;
    }
    demo.clear();
    // The first frames carry the start-up; they are not playback.
    const std::size_t skip = std::min<std::size_t>(3, clock.seconds.size());
    double total = 0.0;
    long late = 0;
    const double budget = 1.0 / settings.targetFps;
    for (std::size_t i = skip; i < clock.seconds.size(); ++i) {
        total += clock.seconds[i];
        late += clock.seconds[i] > 1.25 * budget ? 1 : 0;
    }
    const std::vector<float> scales(clock.scales.begin() + static_cast<long>(skip),
                                    clock.scales.end());
    std::printf("%zu %.3f %ld %.3f %.3f %.3f\n", clock.seconds.size() - skip, total, late,
                percentile(scales, 0.0), percentile(scales, 0.5), percentile(scales, 1.0));
    return 0;
}

struct Result {
    long frames = 0;
    double seconds = 0.0;
    long late = 0;
    double lowScale = 0.0;
    double medianScale = 0.0;
    double highScale = 0.0;
    bool ok = false;
    double fps() const { return seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0; }
};

// One run in a process of its own; what it said on stderr is passed on.
Result runChild(const char* self, const char* scene, const char* scale, const char* seconds) {
    Result result;
    // The run's seconds, and a minute for the window, the music and the GL to start.
    const auto timeout =
        std::chrono::milliseconds(static_cast<long>(std::atof(seconds) * 1000) + 60000);
    ProgramResult run;
    try {
        run = runProgram({self, "--run", scene, scale, seconds}, timeout);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "playback_bench: %s\n", error.what());
        return result;
    }
    std::fputs(run.err.c_str(), stderr);
    result.ok =
        std::sscanf(run.out.c_str(), "%ld %lf %ld %lf %lf %lf", &result.frames, &result.seconds,
                    &result.late, &result.lowScale, &result.medianScale, &result.highScale) == 6 &&
        run.status == 0;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--run") == 0) {
        return playOnce(argv[2], argv[3], static_cast<std::uint32_t>(std::atof(argv[4]) * 1000));
    }
    const char* seconds = argc > 1 ? argv[1] : "8";
    // Without a sound card the dummy output keeps time without the warning.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Row {
        const char* scene;
        const char* scale;
    };
    const Row rows[] = {{"tunnel", "auto"}, {"tunnel", "1"}, {"lattice", "auto"}, {"lattice", "1"}};
    std::printf("%-8s %-6s %7s %7s %9s %17s\n", "scene", "scale", "frames", "fps", "late",
                "scales min/med/max");
    for (const Row& row : rows) {
        const Result r = runChild(argv[0], row.scene, row.scale, seconds);
        if (!r.ok) {
            std::fprintf(stderr, "playback_bench: the %s run at scale %s failed\n", row.scene,
                         row.scale);
            return 1;
        }
        std::printf(
            "%-8s %-6s %7ld %7.1f %8.1f%% %5.2f/%5.2f/%5.2f\n", row.scene, row.scale, r.frames,
            r.fps(),
            100.0 * static_cast<double>(r.late) / static_cast<double>(std::max(1L, r.frames)),
            r.lowScale, r.medianScale, r.highScale);
    }
    return 0;
}
