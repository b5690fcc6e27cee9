#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/ShaderProgram.h"

// What the time bar shows: how much of the presentation has played and where
// its cuts fall (both as fractions of the whole), and the time as text.
struct TimeBarContent {
    float played = 0.0f;
    std::vector<float> cuts;
    std::string text;
};

// Draws the time bar over the bottom rows of the bound framebuffer, blended
// over what is there, with a small program of its own. Needs a current GL
// context for its whole life.
class TimeBarPainter {
public:
    // The rows it covers at the bottom of the window.
    static constexpr int height = 36;

    TimeBarPainter();
    ~TimeBarPainter();
    TimeBarPainter(const TimeBarPainter&) = delete;
    TimeBarPainter& operator=(const TimeBarPainter&) = delete;

    // On failure `error` says which step failed, with the GL log.
    bool build(std::string& error);

    // Over a framebuffer of windowWidth x windowHeight pixels.
    void draw(const TimeBarContent& content, int windowWidth, int windowHeight);

private:
    struct Vertex {
        float x;
        float y;
        std::uint8_t colour[4];
    };

    void addRectangle(float left, float top, float right, float bottom, const std::uint8_t* colour);
    void addText(const std::string& text, float left, float top);

    ShaderProgram program_;
    std::int32_t windowSizeLocation_ = -1;
    std::uint32_t vertexArray_ = 0;
    std::uint32_t vertexBuffer_ = 0;
    std::uint32_t indexBuffer_ = 0;
    // Four vertices a rectangle; kept between frames to spare allocations.
    std::vector<Vertex> vertices_;
    std::size_t indexedRectangles_ = 0;
    std::vector<char> glyphs_;
};
