#include "render/Renderer.h"

#include <GL/glew.h>

#include "render/ShaderProgram.h"

namespace {

// Two counter-clockwise triangles covering clip space.
constexpr GLfloat quad[6][4] = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1},
                                {-1, 1, 0, 1},  {1, -1, 0, 1}, {1, 1, 0, 1}};

}  // namespace

Renderer* Renderer::instance = nullptr;

Renderer::Renderer() {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glBindVertexArray(0);
    instance = this;
}

Renderer::~Renderer() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    instance = nullptr;
}

void Renderer::drawPass(ShaderProgram& program, float seconds) {
    glClear(GL_DEPTH_BUFFER_BIT);
    program.bind();
    glUniform4fv(program.resolutionLocation, 1, resolution.data());
    glUniform1f(program.timeLocation, seconds);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}
