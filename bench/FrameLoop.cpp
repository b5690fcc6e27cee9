#include "FrameLoop.h"

#include <chrono>
#include <cstdio>

#include "app/Demo.h"
#include "app/MusicClock.h"
#include "platform/Window.h"
#include "render/Part.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const constantStage =
    "uniform float iGlobalTime;\n"
    "uniform vec4 iResolution;\n"
    "void main() { gl_FragColor = vec4(0.2, 0.0, 0.0, 1.0); }\n";

// The cheapest scene a row can hold: one full-screen pass of a constant colour.
class ConstantPart : public Part {
public:
    bool init() override {
        initialized = buildSceneProgram(program, constantStage, "constant", initError);
        return initialized;
    }
    void render(std::uint32_t ms, Renderer& renderer) override {
        renderer.drawPass(program, secondsFromMs(ms));
        ++frames;
    }

    ShaderProgram program;
    long frames = 0;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `draw` then a buffer swap until `ms` of wall time have passed.
template <typename Draw>
LoopRate loopFor(std::uint32_t ms, Draw draw) {
    const double limit = ms / 1000.0;
    LoopRate rate;
    const Clock::time_point start = Clock::now();
    while (window::isOpen() && (rate.seconds = secondsSince(start)) < limit) {
        draw();
        window::swapBuffers();
        ++rate.frames;
    }
    return rate;
}

}  // namespace

LoopRates measureLoops(const char* musicPath, std::uint32_t ms) {
    Settings settings;
    settings.musicPath = musicPath;
    settings.fixedScale = 1.0f;
    settings.requireMusic = true;
    Demo demo(settings);
    if (demo.failure()) {
        std::fprintf(stderr, "frame_loop_bench: %s; check the benchmark's build folder.\n",
                     describe(*demo.failure(), settings).c_str());
        return {};
    }
    // Declared after the Demo, so its GL objects go while the context exists.
    ConstantPart part;
    if (!part.init()) {
        return {};
    }
    demo.addEntry(&part, 0, ms);
    LoopRates rates;
    Clock::time_point start = Clock::now();
    // Without the frame cap, its time from the counter alone: the loop's own cost.
    MusicClock counter({});
    demo.run(counter);
    rates.demo = {part.frames, secondsSince(start)};

    // The same window: the window system does not reopen a display in one process.
    rates.bareSwap = loopFor(ms, [] {});
    Renderer& renderer = *demo.renderer();
    rates.passAndSwap = loopFor(ms, [&part, &renderer, ms] { part.render(ms, renderer); });
    demo.clear();
    return rates;
}
