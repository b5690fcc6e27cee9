#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// The presentation's times, in milliseconds from the start of the music: where
// the scenes take turns and where the tunnel fades. The demo's schedule and the
// soundtrack's score are both built from this table, so a cut moves in both at
// once. The tunnel's shader states its fade times in its own text, as it
// states every other constant of the scene; the tunnel's tests compare its
// pictures with these.
namespace timeline {

enum class Scene { tunnel, lattice };

struct Row {
    Scene scene;
    std::uint32_t startMs;
};

// Each row lasts until the next one starts, the last one until the music ends.
// clang-format off
inline constexpr Row rows[] = {
    {Scene::tunnel,  0},
    {Scene::lattice, 25500},
    {Scene::tunnel,  47600},
    {Scene::lattice, 53000},
    {Scene::tunnel,  64200},
};
// clang-format on

struct Span {
    std::uint32_t startMs;
    std::uint32_t endMs;
};

// The tunnel rises from black over the first span and sinks back over the second.
inline constexpr Span tunnelFadeIn = {1000, 2000};
inline constexpr Span tunnelFadeOut = {76000, 77000};

constexpr double seconds(std::uint32_t ms) {
    return ms / 1000.0;
}

// Where row `index` ends: where the next one starts, the last one with the music.
constexpr std::uint32_t rowEndMs(std::size_t index, std::uint32_t musicMs) {
    return index + 1 < std::size(rows) ? rows[index + 1].startMs : musicMs;
}

// Where the first and the last row of `scene` start.
constexpr std::uint32_t firstStartMs(Scene scene) {
    for (const Row& row : rows) {
        if (row.scene == scene) {
            return row.startMs;
        }
    }
    return 0;
}

constexpr std::uint32_t lastStartMs(Scene scene) {
    std::uint32_t start = 0;
    for (const Row& row : rows) {
        if (row.scene == scene) {
            start = row.startMs;
        }
    }
    return start;
}

}  // namespace timeline
