/*
 * Paints the playback bar along the bottom edge of the window: a shaded strip, a track with its
 * played part, a tick for each cut, a head at the play position and a line of text. Each call to
 * draw rebuilds a list of four-corner rectangles, uploads it, and draws it with one indexed call
 * under alpha blending, so later rectangles cover earlier ones. build must succeed before draw,
 * which uses the linked program and its windowSize location.
 */
#include "render/TimeBarPainter.h"
#include "render/ShaderDialect.h"

#include <GL/glew.h>
#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cstddef>

extern const char timeBarVertexSource[];
extern const char timeBarFragmentSource[];

namespace {

// In window pixels, y down from the top edge; the bar ends `height` rows up.
constexpr float margin = 12.0f;
constexpr float textTop = 5.0f;
constexpr float textScale = 2.0f;
constexpr float trackTop = 25.0f;
constexpr float trackBottom = 29.0f;
constexpr float cutTop = 22.0f;
constexpr float cutBottom = 32.0f;
constexpr float cutWidth = 2.0f;
constexpr float headTop = 21.0f;
constexpr float headBottom = 33.0f;
constexpr float headWidth = 6.0f;

// Each colour is RGBA with one byte per channel; the shade's alpha below 255 lets the scene show
// through it under the blending in draw.
constexpr std::uint8_t shade[4] = {0, 0, 0, 150};
constexpr std::uint8_t track[4] = {110, 110, 110, 255};
constexpr std::uint8_t played[4] = {255, 190, 80, 255};
constexpr std::uint8_t cut[4] = {235, 235, 235, 255};
constexpr std::uint8_t head[4] = {255, 255, 255, 255};
constexpr std::uint8_t text[4] = {240, 240, 240, 255};

// stb_easy_font writes four of these per quad.
struct GlyphVertex {
    float x;
    float y;
    float z;
    std::uint8_t colour[4];
};

// Enough for a few dozen characters (it takes about 270 bytes a character).
constexpr std::size_t glyphBytes = 16384;

}  // namespace

// The element buffer is bound while the vertex array is bound, so the array keeps it, and draw
// only has to bind the array to fill or use it.
TimeBarPainter::TimeBarPainter() : glyphs_(glyphBytes) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    // The attributes read the painter's Vertex layout from vertexBuffer_: position as two floats
    // and colour as four normalised bytes.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
}

TimeBarPainter::~TimeBarPainter() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

bool TimeBarPainter::build(std::string& error) {
    const char* failedStep = nullptr;
    if (!program_.compile(ShaderStage::vertex, timeBarVertexSource)) {
        failedStep = "vertex stage does not compile";
    } else if (!program_.compile(ShaderStage::fragment, timeBarFragmentSource)) {
        failedStep = "fragment stage does not compile";
    } else if (!program_.link()) {
        failedStep = "program does not link";
    }
    if (failedStep) {
        error = std::string("the time bar's ") + failedStep + ": " + program_.infoLog() +
                " (the demo needs " + graphicsRequirement + ")";
        return false;
    }
    windowSizeLocation_ = glGetUniformLocation(program_.programObject, "windowSize");
    return true;
}

void TimeBarPainter::addRectangle(float left, float top, float right, float bottom,
                                  const std::uint8_t* colour) {
    // Corners go top-left, top-right, bottom-right, bottom-left, the order the index pattern in
    // draw expects.
    for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, top},
                               std::pair{right, bottom}, std::pair{left, bottom}}) {
        vertices_.push_back({x, y, {colour[0], colour[1], colour[2], colour[3]}});
    }
}

void TimeBarPainter::addText(const std::string& line, float left, float top) {
    // A copy is made because stb_easy_font_print takes a non-const char pointer.
    std::string characters = line;
    // Glyphs are laid out at the origin at scale 1, then scaled by textScale and moved into place;
    // the returned count is the number of quads written, and each vertex takes the text colour
    // instead of stb's own.
    const int quads = stb_easy_font_print(0.0f, 0.0f, characters.data(), nullptr, glyphs_.data(),
                                          static_cast<int>(glyphs_.size()));
    const auto* glyph = reinterpret_cast<const GlyphVertex*>(glyphs_.data());
    for (int i = 0; i < quads * 4; ++i) {
        vertices_.push_back({left + glyph[i].x * textScale,
                             top + glyph[i].y * textScale,
                             {text[0], text[1], text[2], text[3]}});
    }
}

void TimeBarPainter::draw(const TimeBarContent& content, int windowWidth, int windowHeight) {
    const auto width = static_cast<float>(windowWidth);
    const float top = static_cast<float>(windowHeight - height);
    const float trackLeft = margin;
    // The track never has negative length: a 20-pixel window gives trackRight = max(12, 8) = 12.
    const float trackRight = std::max(trackLeft, width - margin);
    const auto across = [&](float fraction) {
        // With an 800-pixel window the track spans 12 to 788, so 0.5 lands at 400 and 1.3 is
        // clamped to 788.
        return trackLeft + std::clamp(fraction, 0.0f, 1.0f) * (trackRight - trackLeft);
    };

    vertices_.clear();
    addRectangle(0.0f, top, width, static_cast<float>(windowHeight), shade);
    addRectangle(trackLeft, top + trackTop, trackRight, top + trackBottom, track);
    addRectangle(trackLeft, top + trackTop, across(content.played), top + trackBottom, played);
    for (const float fraction : content.cuts) {
        const float x = across(fraction);
        addRectangle(x - cutWidth / 2, top + cutTop, x + cutWidth / 2, top + cutBottom, cut);
    }
    const float headX = across(content.played);
    addRectangle(headX - headWidth / 2, top + headTop, headX + headWidth / 2, top + headBottom,
                 head);
    addText(content.text, margin, top + textTop);

    // Every add call writes whole rectangles, so the vertex count divides evenly by four.
    const std::size_t rectangles = vertices_.size() / 4;
    glBindVertexArray(vertexArray_);
    // The index buffer only grows: the pattern is the same for any count, so a buffer built for
    // more rectangles also serves fewer.
    if (rectangles > indexedRectangles_) {
        // Two triangles a rectangle, over its four corners in order.
        std::vector<GLuint> indices;
        indices.reserve(rectangles * 6);
        // For three rectangles the indices are 0 1 2 0 2 3, 4 5 6 4 6 7, 8 9 10 8 10 11.
        for (GLuint corner = 0; corner < rectangles * 4; corner += 4) {
            for (const GLuint offset : {0u, 1u, 2u, 0u, 2u, 3u}) {
                indices.push_back(corner + offset);
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        indexedRectangles_ = rectangles;
    }
    // The array buffer binding is not part of the vertex array, so it must be bound here before it
    // is refilled.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);

    program_.bind();
    glUniform2f(windowSizeLocation_, width, static_cast<float>(windowHeight));
    glViewport(0, 0, windowWidth, windowHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(rectangles * 6), GL_UNSIGNED_INT, nullptr);
    // Blending is turned off again so it does not stay on for whatever draws next.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
