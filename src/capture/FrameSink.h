#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/FrameTimes.h"
#include "capture/Options.h"

// Where the kept frames go. Frames are RGBA bytes, bottom row first, as the
// GL reads them. On failure `error` gets a short sentence saying what to do.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual bool write(const std::vector<std::uint8_t>& rgba, std::string& error) = 0;
    // After the last frame: completes the output.
    virtual bool finish(std::string& error) = 0;
    // What stays of the output when the capture stops before finishing.
    virtual std::string whatIsLeft() const = 0;
};

// A folder of PNG files or a video, as OUT asks, taking frames from number
// `firstFrame` on (a shard's first; a video takes all from 0); null with
// `error` set when it cannot be written, or with `error` empty when a stop
// signal came while it got ready (a video's sound is cut first).
std::unique_ptr<FrameSink> openFrameSink(const Options& options, const CaptureRange& range,
                                         std::uint64_t firstFrame, std::string& error);

// What is left of OUT when nothing of the capture went there.
std::string nothingWrittenTo(const std::string& out);

// False, with `error` set as openFrameSink would set it, when OUT could not
// be written; finds out without writing anything.
bool checkFrameSink(const Options& options, const CaptureRange& range, std::string& error);
