#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "capture/FrameSink.h"

// Numbered RGB PNG files, OUT/frame-000000.png on (or from a shard's first
// frame), rows top first. Each frame appears under its name only once it is whole.
class PngSink : public FrameSink {
public:
    // Prepares the folder for this capture (see FrameFolder.h).
    static std::unique_ptr<PngSink> open(const Options& options, const CaptureRange& range,
                                         std::uint64_t firstFrame, std::string& error);
    // What open would refuse, found without writing anything.
    static bool check(const Options& options, const CaptureRange& range, std::string& error);

    bool write(const std::vector<std::uint8_t>& rgba, std::string& error) override;
    bool finish(std::string& error) override;
    std::string whatIsLeft() const override;

private:
    PngSink(std::string folder, std::string description, int width, int height,
            std::uint64_t firstFrame);

    std::string folder_;
    std::string description_;
    int width_;
    int height_;
    std::uint64_t firstFrame_;
    std::size_t written_ = 0;
    std::vector<std::uint8_t> rgb_;
    std::vector<std::uint8_t> png_;
};
