#pragma once

#include <array>
#include <cstdint>

class ShaderProgram;

// Owns the full-screen quad and the resolution every pass uploads.
// Needs a current GL context with loaded entry points for its whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One full-screen pass of the program at the given scene time.
    void drawPass(ShaderProgram& program, float seconds);

    static Renderer* instance;

    std::array<float, 4> resolution{};
    std::uint32_t songLengthMs = 0;
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
};

// Scene seconds handed to a shader: exact conversion, division in double,
// one rounding to float.
inline float secondsFromMs(std::uint32_t ms, double offsetSec = 0.0) {
    return static_cast<float>(offsetSec + static_cast<double>(ms) / 1000.0);
}
