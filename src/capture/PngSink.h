#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "capture/FrameSink.h"

// Numbered RGB PNG files, OUT/frame-000000.png on, rows top first.
class PngSink : public FrameSink {
public:
    // Makes the folder when missing and checks that files can be made in it.
    static std::unique_ptr<PngSink> open(const std::string& folder, int width, int height,
                                         std::string& error);

    bool write(const std::vector<std::uint8_t>& rgba, std::string& error) override;
    bool finish(std::string& error) override;

private:
    PngSink(std::string folder, int width, int height);

    std::string folder_;
    int width_;
    int height_;
    std::size_t written_ = 0;
    std::vector<std::uint8_t> rgb_;
};
