/*
 * Draws full-screen passes and, for each frame, uses plan to choose how a scene's picture is made:
 * exactly, exactly within a band of rows, reduced and finished for a window that enlarges it, or
 * reduced and brought up through two more passes. Every pass goes through drawPass, which clears
 * depth, uploads resolution and time, and draws the shared quad.
 */
#include "render/Renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "render/ShaderProgram.h"
#include "render/StageVariants.h"

namespace {

// Two counter-clockwise triangles covering clip space.
constexpr GLfloat quad[6][4] = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1},
                                {-1, 1, 0, 1},  {1, -1, 0, 1}, {1, 1, 0, 1}};

}  // namespace

// The two intermediate targets keep half floats; the still keeps 8-bit colour, since it holds the
// finished picture.
Renderer::Renderer() : reducedTarget_(GL_RGBA16F), widenedTarget_(GL_RGBA16F), still_(GL_RGBA8) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Attribute 0 reads four floats per corner from vertexBuffer; the vertex array records this,
    // so drawPass only has to bind the array.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void Renderer::windowResized(int width, int height) {
    resolution[0] = static_cast<float>(width);
    resolution[1] = static_cast<float>(height);
    glViewport(0, 0, width, height);
}

void Renderer::drawPass(ShaderProgram& program, float seconds) {
    glClear(GL_DEPTH_BUFFER_BIT);
    program.bind();
    // All four floats are uploaded; windowResized sets only the first two, and the rest stay zero.
    glUniform4fv(program.resolutionLocation, 1, resolution.data());
    glUniform1f(program.timeLocation, seconds);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void Renderer::drawScene(ShaderProgram& exact, StageVariants& variants, float seconds) {
    GLint bound = 0;
    // The caller's draw framebuffer is saved here and bound again at the end, whichever branch
    // runs.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    auto destination = static_cast<GLuint>(bound);
    if (plan.intoStill) {
        // The still is sized to the window on each call; resize does nothing when the size is
        // unchanged.
        still_.resize(static_cast<int>(resolution[0]), static_cast<int>(resolution[1]));
        destination = still_.framebuffer();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    }
    ShaderProgram& exactHere = plan.intoStill ? variants.stillExact : exact;
    // A band of rows is drawn exactly under the scissor: rowsBegin 100 and rowsEnd 160 redraw rows
    // 100 to 159 across the full width.
    if (plan.rowsEnd > plan.rowsBegin) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, plan.rowsBegin, static_cast<GLsizei>(resolution[0]),
                  plan.rowsEnd - plan.rowsBegin);
        drawPass(exactHere, seconds);
        glDisable(GL_SCISSOR_TEST);
    } else if (plan.scale >= 1.0f) {
        drawPass(exactHere, seconds);
    } else if (plan.broughtUpByWindow && !plan.intoStill) {
        drawFinishedReduced(variants, seconds);
    } else {
        drawReduced(variants, plan.intoStill, seconds, destination);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
}

void Renderer::drawFinishedReduced(StageVariants& variants, float seconds) {
    // At scale 0.5, a 1281 by 720 window gives 641 by 360 (rounded up), and the window scale
    // uniform becomes about 1.998 by 2.
    const auto [reducedWidth, reducedHeight] = reducedSize(plan.scale);
    glViewport(0, 0, reducedWidth, reducedHeight);
    // The program is bound before the uniform is set, because glUniform writes to the program in
    // use.
    variants.finishedScene.bind();
    glUniform2f(variants.finishedWindowScaleLocation,
                resolution[0] / static_cast<float>(reducedWidth),
                resolution[1] / static_cast<float>(reducedHeight));
    drawPass(variants.finishedScene, seconds);
    // Whatever draws next fills the window.
    glViewport(0, 0, static_cast<GLsizei>(resolution[0]), static_cast<GLsizei>(resolution[1]));
}

void Renderer::drawReduced(StageVariants& variants, bool intoStill, float seconds,
                           std::uint32_t destination) {
    const auto width = static_cast<GLsizei>(resolution[0]);
    const auto height = static_cast<GLsizei>(resolution[1]);
    const auto [reducedWidth, reducedHeight] = reducedSize(plan.scale);
    // Three passes run here: the scene goes into reducedTarget_ at the reduced size, its rows are
    // widened into widenedTarget_ at window width, and the bring-up draws into destination at
    // window size.
    reducedTarget_.resize(reducedWidth, reducedHeight);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, reducedTarget_.framebuffer());
    glViewport(0, 0, reducedWidth, reducedHeight);
    variants.reducedScene.bind();
    glUniform2f(variants.windowScaleLocation, resolution[0] / static_cast<float>(reducedWidth),
                resolution[1] / static_cast<float>(reducedHeight));
    drawPass(variants.reducedScene, seconds);

    widenedTarget_.resize(width, reducedHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, widenedTarget_.framebuffer());
    glViewport(0, 0, width, reducedHeight);
    // Both sampling passes read texture unit 0; the later bind replaces the reduced texture with
    // the widened one on the same unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, reducedTarget_.texture());
    variants.widenRows.bind();
    glUniform1i(variants.reducedSceneLocation, 0);
    glUniform2f(variants.reducedSizeLocation, static_cast<float>(reducedWidth),
                static_cast<float>(reducedHeight));
    drawPass(variants.widenRows, seconds);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glViewport(0, 0, width, height);
    glBindTexture(GL_TEXTURE_2D, widenedTarget_.texture());
    // The still's bring-up is a separate program, for the reason StageVariants gives.
    StageVariants::BringUp& bringUp = intoStill ? variants.stillBringUp : variants.bringUp;
    bringUp.program.bind();
    glUniform1i(bringUp.widenedSceneLocation, 0);
    glUniform1f(bringUp.reducedHeightLocation, static_cast<float>(reducedHeight));
    drawPass(bringUp.program, seconds);
}

int Renderer::largestSide() {
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    GLint texture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    // Returns the smallest of the three limits: a viewport of 16384 by 16384 and a texture size of
    // 8192 give 8192.
    return std::min({viewport[0], viewport[1], texture});
}

void Renderer::showStill() {
    // As every pass does. A browser's canvas takes a frame as begun with a
    // clear or a draw, not a copy: the time bar drawn after the copy would
    // otherwise begin it anew and wipe the copy out.
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer());
    // Source and destination are the same rectangle, so the still is copied pixel for pixel into
    // the lower-left corner of the draw framebuffer.
    glBlitFramebuffer(0, 0, still_.width(), still_.height(), 0, 0, still_.width(), still_.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
