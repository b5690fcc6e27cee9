#pragma once

#include <cstdint>

// A framebuffer drawing into one colour texture, of the size last asked for.
// The texture is read texel by texel (nearest, clamped at the edges).
class TextureTarget {
public:
    // `internalFormat` as the GL names it (GL_RGBA8, GL_RGBA16F, ...).
    explicit TextureTarget(std::uint32_t internalFormat);
    ~TextureTarget();
    TextureTarget(const TextureTarget&) = delete;
    TextureTarget& operator=(const TextureTarget&) = delete;

    // Gives the texture this size; its contents are undefined after a change.
    void resize(int width, int height);

    std::uint32_t framebuffer() const { return framebuffer_; }
    std::uint32_t texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::uint32_t internalFormat_;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t texture_ = 0;
    int width_ = 0;
    int height_ = 0;
};
