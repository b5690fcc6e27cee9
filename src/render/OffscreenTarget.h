#pragma once

#include <cstdint>
#include <vector>

// A framebuffer object of a fixed size with 8-bit RGBA colour and a depth
// buffer, for drawing without a visible window and reading the pixels back.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Makes it the draw and read target and sets the viewport to cover it.
    void bind();

    // RGBA bytes, bottom row first, as the GL lays them out.
    std::vector<std::uint8_t> readPixels() const;

    std::uint32_t framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t colour_ = 0;
    std::uint32_t depth_ = 0;
};
