/*
 * Owns a texture and a framebuffer that draws into it; storage and the attachment are made on
 * resize, not at construction, so until the first resize the framebuffer has no attachment.
 */
#include "render/TextureTarget.h"

#include <GL/glew.h>

TextureTarget::TextureTarget(std::uint32_t internalFormat) : internalFormat_(internalFormat) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
}

TextureTarget::~TextureTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void TextureTarget::resize(int width, int height) {
    // The same size keeps the storage and its contents; a fresh target starts at 0 by 0, so
    // resize(0, 0) on it does nothing.
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // OpenGL ES takes only the type that goes with the format, even without data.
    const GLenum type = internalFormat_ == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat_), width, height, 0, GL_RGBA,
                 type, nullptr);
    GLint drawing = 0;
    // The draw framebuffer binding is restored after attaching, but the 2D texture binding stays
    // changed.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
}
