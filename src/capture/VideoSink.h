#pragma once

#include <memory>
#include <string>

#include "capture/ChildProcess.h"
#include "capture/FrameSink.h"
#include "capture/PendingFile.h"

// An H.264 video with the music cut to the captured times, made by the ffmpeg
// program from raw frames on its standard input. ffmpeg writes a temporary
// file beside OUT, which takes OUT's name only once the video is complete.
class VideoSink : public FrameSink {
public:
    static std::unique_ptr<VideoSink> open(const Options& options, const CaptureRange& range,
                                           std::string& error);
    // What open would refuse, found without writing or starting anything.
    static bool check(const Options& options, std::string& error);

    bool write(const std::vector<std::uint8_t>& rgba, std::string& error) override;
    // Waits for ffmpeg; a stop signal meanwhile stops it.
    bool finish(std::string& error) override;
    std::string whatIsLeft() const override;

private:
    VideoSink(std::string out, std::unique_ptr<PendingFile> file,
              std::unique_ptr<ChildProcess> ffmpeg)
        : out_(std::move(out)), file_(std::move(file)), ffmpeg_(std::move(ffmpeg)) {}
    std::string ffmpegFailure(const char* what, int status) const;

    std::string out_;
    // Declared first, removed last: ffmpeg has ended before its file goes.
    std::unique_ptr<PendingFile> file_;
    std::unique_ptr<ChildProcess> ffmpeg_;
};

// ffmpeg's arguments for these options, writing to `path`; paths go through
// its file: protocol, so none is taken for an option or a URL. The format is
// given, not guessed from the name.
std::vector<std::string> ffmpegArguments(const Options& options, const CaptureRange& range,
                                         const std::string& path);
