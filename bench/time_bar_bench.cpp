// What the time bar adds to a frame: a 1280x720 frame of a constant-colour
// pass (the cheapest a scene can be) with and without the bar over it, each
// finished with glFinish, repetitions interleaved in a random order; prints
// the median ms per frame of both and the difference.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkFlags.h"
#include "MedianReporter.h"
#include "OffscreenContext.h"
#include "render/ShaderProgram.h"
#include "render/TimeBarPainter.h"

namespace {

constexpr int width = 1280;
constexpr int height = 720;

const char* const constantStage =
    "uniform float iGlobalTime;\n"
    "uniform vec4 iResolution;\n"
    "void main() { gl_FragColor = vec4(0.2, 0.0, 0.0, 1.0); }\n";

// The content changes every frame, as it does while playing.
void drawFrames(benchmark::State& state, OffscreenContext& gl, ShaderProgram& program,
                TimeBarPainter* bar) {
    std::uint32_t ms = 0;
    for (auto _ : state) {
        gl.renderer().drawPass(program, static_cast<float>(ms) / 1000.0f);
        if (bar) {
            TimeBarContent content;
            content.played = static_cast<float>(ms) / 78000.0f;
            content.cuts = {0.33f, 0.61f, 0.68f, 0.82f};
            content.text = "1:04." + std::to_string(100 + ms % 900) + " / 1:18.000";
            bar->draw(content, width, height);
        }
        glFinish();
        ms = (ms + 17) % 78000;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!initializeBenchmark(argc, argv)) {
        return 1;
    }

    std::unique_ptr<OffscreenContext> context;
    try {
        context = std::make_unique<OffscreenContext>(width, height);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "time_bar_bench: %s; run it on an X display with OpenGL 3.3.\n",
                     error.what());
        return 1;
    }
    OffscreenContext& gl = *context;
    gl.renderer().resolution = {width, height, 0, 0};
    gl.target().bind();
    ShaderProgram program;
    TimeBarPainter bar;
    std::string error;
    if (!buildSceneProgram(program, constantStage, "constant", error) || !bar.build(error)) {
        std::fprintf(stderr, "time_bar_bench: %s\n", error.c_str());
        return 1;
    }

    benchmark::RegisterBenchmark("constant pass", drawFrames, std::ref(gl), std::ref(program),
                                 nullptr)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("constant pass + time bar", drawFrames, std::ref(gl),
                                 std::ref(program), &bar)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const double without = collector.medianMs("constant pass");
    const double with = collector.medianMs("constant pass + time bar");
    std::printf(
        "\nmedian ms per 1280x720 frame: constant pass %.3f, with the time bar %.3f; "
        "the bar adds %.3f ms\n",
        without, with, with - without);
    return 0;
}
