#pragma once

#include <memory>
#include <string>

#include "capture/ChildProcess.h"
#include "capture/FrameSink.h"

// An H.264 video with the music cut to the captured times, made by the ffmpeg
// program from raw frames on its standard input.
class VideoSink : public FrameSink {
public:
    static std::unique_ptr<VideoSink> open(const Options& options, const CaptureRange& range,
                                           std::string& error);

    bool write(const std::vector<std::uint8_t>& rgba, std::string& error) override;
    bool finish(std::string& error) override;

private:
    explicit VideoSink(std::unique_ptr<ChildProcess> ffmpeg) : ffmpeg_(std::move(ffmpeg)) {}

    std::unique_ptr<ChildProcess> ffmpeg_;
};

// ffmpeg's arguments for these options; paths go through its file: protocol,
// so none is taken for an option or a URL.
std::vector<std::string> ffmpegArguments(const Options& options, const CaptureRange& range);
