// Renders each scene with a baseline into a 1280x720 offscreen target at its
// looks (timeline::scenes), baseline and shipped stage side by side, and reports the median
// ms per frame and their ratio. Google Benchmark flags apply; defaults below.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkFlags.h"
#include "MedianReporter.h"
#include "OffscreenContext.h"
#include "StageSources.h"
#include "Timeline.h"
#include "render/ShaderProgram.h"
#include "scenes/SceneStage.h"

namespace {

constexpr int width = 1280;
constexpr int height = 720;

// Timed: one full-screen pass, finished, so the software rasteriser's threads are included.
void drawFrames(benchmark::State& state, OffscreenContext& gl, ShaderProgram& program,
                float seconds) {
    for (auto _ : state) {
        gl.renderer().drawPass(program, seconds);
        glFinish();
    }
}

std::unique_ptr<ShaderProgram> buildWarm(OffscreenContext& gl, const char* source,
                                         const char* name) {
    auto program = std::make_unique<ShaderProgram>();
    std::string error;
    if (!buildSceneProgram(*program, source, name, error)) {
        std::fprintf(stderr, "scene_bench: %s\n", error.c_str());
        return nullptr;
    }
    // The first draw compiles the stage to machine code; keep that out of the timings.
    gl.renderer().drawPass(*program, 1.0f);
    glFinish();
    return program;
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
        std::fprintf(stderr, "scene_bench: %s; run it on an X display with OpenGL 3.3.\n",
                     error.what());
        return 1;
    }
    OffscreenContext& gl = *context;
    std::vector<std::unique_ptr<ShaderProgram>> programs;
    std::vector<MedianReporter::Pair> pairs;
    for (const Baseline& stages : baselines) {
        const timeline::Scene& scene = timeline::scene(stages.scene);
        programs.push_back(buildWarm(gl, stages.source, scene.name));
        ShaderProgram* baseline = programs.back().get();
        programs.push_back(buildWarm(gl, sceneStage(scene).value().c_str(), scene.name));
        ShaderProgram* shipped = programs.back().get();
        if (!baseline || !shipped) {
            return 1;
        }
        for (float seconds : scene.looks) {
            char prefix[64];
            std::snprintf(prefix, sizeof prefix, "%s/t=%.1f/", scene.id, seconds);
            MedianReporter::Pair pair{scene.id, seconds, std::string(prefix) + "baseline",
                                      std::string(prefix) + "shipped"};
            for (const auto& [name, program] : {std::make_pair(pair.baselineName, baseline),
                                                std::make_pair(pair.shippedName, shipped)}) {
                benchmark::RegisterBenchmark(name.c_str(), drawFrames, std::ref(gl),
                                             std::ref(*program), seconds)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
            pairs.push_back(pair);
        }
    }

    MedianReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
