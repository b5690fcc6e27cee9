// Draws each scene into a 1280x720 offscreen target at its looks
// (timeline::scenes) and at the scales the frame loop chooses from, and reports the
// median ms per frame as a ratio to the exact frame, and how close the picture
// stays: the PSNR against the exact frame of the shipped bring-up and of a
// bilinear stretch of the whole frame drawn at the reduced size.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkFlags.h"
#include "MedianReporter.h"
#include "OffscreenContext.h"
#include "Psnr.h"
#include "Timeline.h"
#include "render/OffscreenTarget.h"
#include "render/ShaderProgram.h"
#include "render/StageVariants.h"
#include "scenes/SceneStage.h"

namespace {

constexpr int width = 1280;
constexpr int height = 720;
// Scale 1 must stay first: the table reads index 0 as the exact time and prints ratios only from
// index 1, and closeness[s][t][i] follows this order.
constexpr float scales[] = {1.0f, 0.5f, 0.35f, 0.25f, 0.15f};

struct Stages {
    ShaderProgram exact;
    StageVariants variants;
};

// The stage is built twice: as the plain program used for the exact pass and the stretch, and as
// the variants drawScene picks from at reduced scales. On failure the error is printed and nullptr
// returned, which makes main exit.
std::unique_ptr<Stages> build(const timeline::Scene& scene) {
    auto stages = std::make_unique<Stages>();
    std::string error;
    const std::string source = sceneStage(scene).value();
    if (!buildSceneProgram(stages->exact, source.c_str(), scene.name, error) ||
        !stages->variants.build(source.c_str(), scene.name, error)) {
        std::fprintf(stderr, "scale_bench: %s\n", error.c_str());
        return nullptr;
    }
    return stages;
}

// The plan set here stays on the shared renderer after return, so each caller sets the scale it
// wants first.
std::vector<std::uint8_t> drawn(OffscreenContext& gl, Stages& stages, float seconds, float scale) {
    gl.renderer().plan = FramePlan{scale};
    gl.renderer().drawScene(stages.exact, stages.variants, seconds);
    return gl.readPixels();
}

// The whole frame, finishing terms included, drawn at the reduced size and
// stretched to the window's with linear filtering.
std::vector<std::uint8_t> stretched(OffscreenContext& gl, Stages& stages, float seconds,
                                    float scale) {
    // Rounding up keeps a fractional size covering the whole frame; at 0.5 this is 640x360, at
    // 0.25 it is 320x180.
    const int reducedWidth = static_cast<int>(std::ceil(width * scale));
    const int reducedHeight = static_cast<int>(std::ceil(height * scale));
    OffscreenTarget reduced(reducedWidth, reducedHeight);
    reduced.bind();
    // The pass takes its size from the renderer's resolution, so it is set to the reduced size for
    // this one draw and put back to 1280x720 straight after, or later draws on the same renderer
    // would come out at the small size.
    gl.renderer().resolution = {static_cast<float>(reducedWidth), static_cast<float>(reducedHeight),
                                0.0f, 0.0f};
    gl.renderer().drawPass(stages.exact, seconds);
    gl.renderer().resolution = {width, height, 0.0f, 0.0f};
    // Only the draw binding moves to the full-size target; the blit copies from the read
    // framebuffer and stretches it with linear filtering, then the full target is bound again so
    // readPixels reads it.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.target().framebuffer());
    glBlitFramebuffer(0, 0, reducedWidth, reducedHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    gl.target().bind();
    return gl.readPixels();
}

// Timed: one frame at the scale, finished, so the rasteriser's threads are included.
void drawFrames(benchmark::State& state, OffscreenContext& gl, Stages& stages, float seconds,
                float scale) {
    // Set once outside the timed loop; every benchmark shares the one renderer, so each sets its
    // own scale before it runs. glFinish waits for the frame to be drawn, so the time covers the
    // drawing and not just issuing it.
    gl.renderer().plan = FramePlan{scale};
    for (auto _ : state) {
        gl.renderer().drawScene(stages.exact, stages.variants, seconds);
        glFinish();
    }
}

// main builds the same string again to look up medians, so registration and lookup must format
// alike, as "<id>/t=12.0/scale=0.35".
std::string benchmarkName(const timeline::Scene& scene, float seconds, float scale) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/t=%.1f/scale=%.2f", scene.id, seconds, scale);
    return name;
}

struct Closeness {
    double shipped;
    double stretch;
};

}  // namespace

int main(int argc, char** argv) {
    if (!initializeBenchmark(argc, argv)) {
        return 1;
    }

    OffscreenContext gl(width, height);
    // Registered benchmarks hold references to these Stages until RunSpecifiedBenchmarks ends; the
    // unique_ptr keeps each address fixed while the vector grows.
    std::vector<std::unique_ptr<Stages>> built;
    // Indexed [scene][look][scale], filled in the same loop order the table later walks.
    std::vector<std::vector<std::vector<Closeness>>> closeness;
    for (const timeline::Scene& scene : timeline::scenes) {
        built.push_back(build(scene));
        if (!built.back()) {
            return 1;
        }
        Stages& stages = *built.back();
        closeness.emplace_back();
        for (const float seconds : scene.looks) {
            // Closeness is measured once per look and scale before any timing, each against this
            // scale-1 frame.
            const std::vector<std::uint8_t> exact = drawn(gl, stages, seconds, 1.0f);
            closeness.back().emplace_back();
            for (const float scale : scales) {
                closeness.back().back().push_back(
                    {psnr(exact, drawn(gl, stages, seconds, scale)),
                     psnr(exact, stretched(gl, stages, seconds, scale))});
                // Wall time is reported, while CPU time counts every thread of the process,
                // rasteriser threads included.
                benchmark::RegisterBenchmark(benchmarkName(scene, seconds, scale).c_str(),
                                             drawFrames, std::ref(gl), std::ref(stages), seconds,
                                             scale)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }

    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf(
        "\nmedian ms per 1280x720 frame at scale 1, the other scales as a share of it;\n"
        "PSNR (dB) against the exact frame: shipped bring-up / bilinear stretch\n");
    std::printf("%-8s %6s %8s", "scene", "time", "1 (ms)");
    for (std::size_t i = 1; i < std::size(scales); ++i) {
        std::printf(" %7.2f %15.2f", scales[i], scales[i]);
    }
    std::printf("\n");
    for (std::size_t s = 0; s < std::size(timeline::scenes); ++s) {
        const timeline::Scene& scene = timeline::scenes[s];
        for (std::size_t t = 0; t < scene.looks.size(); ++t) {
            const float seconds = scene.looks.begin()[t];
            const double exactMs = reporter.medianMs(benchmarkName(scene, seconds, 1.0f));
            std::printf("%-8s %6.1f %8.1f", scene.id, seconds, exactMs);
            for (std::size_t i = 1; i < std::size(scales); ++i) {
                const double ms = reporter.medianMs(benchmarkName(scene, seconds, scales[i]));
                // A ratio of 0 marks a missing scale-1 median; otherwise, say, 6 ms against 20 ms
                // prints 0.300.
                const Closeness& c = closeness[s][t][i];
                std::printf(" %7.3f %7.1f/%7.1f", exactMs > 0.0 ? ms / exactMs : 0.0, c.shipped,
                            c.stretch);
            }
            std::printf("\n");
        }
    }
    return 0;
}
