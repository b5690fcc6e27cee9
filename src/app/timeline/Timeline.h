#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string_view>

// The presentation's scenes and times, in milliseconds from the start of the
// music: which scenes there are, where they take turns and where the picture
// fades. The demo, the capture, the benchmarks, the soundtrack's score, the
// scenes' own stages (through stageHead) and the page's tests (through the
// vurntalvek-timeline tool) all read these tables, so a change here reaches
// all of them.
namespace timeline {

struct Scene {
    // The word rows, the JSON and the page's tests know it by.
    const char* id;
    // What messages call it.
    const char* name;
    // Its fragment stage, a file of src/scenes.
    const char* source;
    // Every visit after the first runs this far ahead in the scene's own time.
    std::uint32_t laterVisitAheadMs;
    // Shader seconds that show each of its looks: where the benchmarks and the
    // stage equivalence test draw it.
    std::initializer_list<float> looks;
};

// clang-format off
inline constexpr Scene scenes[] = {
    {"tunnel",  "glass-prism tunnel", "TalvekPart.frag", 0,    {3.0f, 12.0f, 20.0f, 50.0f, 70.0f, 76.5f}},
    {"lattice", "jewel-lattice",      "VurnPart.frag",   4000, {28.0f, 33.0f, 42.0f, 58.0f, 66.0f}},
};
// clang-format on

// Where `id` stands in `scenes`; past its end when no scene has that id.
constexpr std::size_t sceneIndex(std::string_view id) {
    std::size_t index = 0;
    while (index < std::size(scenes) && id != scenes[index].id) {
        ++index;
    }
    return index;
}

constexpr const Scene& scene(std::string_view id) {
    if (sceneIndex(id) == std::size(scenes)) {
        throw std::invalid_argument("no scene has this id");
    }
    return scenes[sceneIndex(id)];
}

struct Row {
    std::string_view scene;  // a Scene's id
    std::uint32_t startMs;
};

// Each row lasts until the next one starts, the last one until the music ends.
// clang-format off
inline constexpr Row rows[] = {
    {"tunnel",  0},
    {"lattice", 25500},
    {"tunnel",  47600},
    {"lattice", 53000},
    {"tunnel",  64200},
};
// clang-format on

constexpr bool everyRowNamesAScene() {
    for (const Row& row : rows) {
        if (sceneIndex(row.scene) == std::size(scenes)) {
            return false;
        }
    }
    return true;
}
static_assert(everyRowNamesAScene(), "a row names a scene that is not in timeline::scenes");

struct Span {
    std::uint32_t startMs;
    std::uint32_t endMs;
};

// The picture rises from black over the first span and sinks back over the
// second; the music swells and fades with it.
inline constexpr Span tunnelFadeIn = {1000, 2000};
inline constexpr Span tunnelFadeOut = {76000, 77000};

constexpr double seconds(std::uint32_t ms) {
    return ms / 1000.0;
}

// Where row `index` ends: where the next one starts, the last one with the music.
constexpr std::uint32_t rowEndMs(std::size_t index, std::uint32_t musicMs) {
    return index + 1 < std::size(rows) ? rows[index + 1].startMs : musicMs;
}

// Where the first and the last row of scene `id` start.
constexpr std::uint32_t firstStartMs(std::string_view id) {
    for (const Row& row : rows) {
        if (id == row.scene) {
            return row.startMs;
        }
    }
    return 0;
}

constexpr std::uint32_t lastStartMs(std::string_view id) {
    std::uint32_t start = 0;
    for (const Row& row : rows) {
        if (id == row.scene) {
            start = row.startMs;
        }
    }
    return start;
}

}  // namespace timeline
