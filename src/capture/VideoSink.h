#pragma once

#include <memory>
#include <optional>
#include <string>

#include "capture/FrameSink.h"
#include "capture/PendingFile.h"
#include "platform/ChildProcess.h"

// An H.264 video with the music cut to the captured frames, made by the
// ffmpeg program from raw frames on its standard input and the sound as the
// demo plays it. ffmpeg writes a temporary file beside OUT, which takes OUT's
// name only once the video is complete.
class VideoSink : public FrameSink {
public:
    static std::unique_ptr<VideoSink> open(const Options& options, const CaptureRange& range,
                                           std::string& error);
    // What open would refuse, found without writing or starting anything.
    static bool check(const Options& options, std::string& error);

    // A stop signal while ffmpeg takes no frames ends it with false.
    bool write(const std::vector<std::uint8_t>& rgba, std::string& error) override;
    // Waits for ffmpeg; a stop signal meanwhile stops it.
    bool finish(std::string& error) override;
    std::string whatIsLeft() const override;

private:
    VideoSink(std::string out, std::unique_ptr<PendingFile> file,
              std::unique_ptr<ChildProcess> ffmpeg)
        : out_(std::move(out)), file_(std::move(file)), ffmpeg_(std::move(ffmpeg)) {}
    std::string ffmpegFailure(const char* what, int status) const;
    // ffmpeg's exit status once it has ended; nothing when a stop signal came
    // first, which stops it.
    std::optional<int> ended();

    std::string out_;
    // Declared first, removed last: ffmpeg has ended before its file goes.
    std::unique_ptr<PendingFile> file_;
    std::unique_ptr<ChildProcess> ffmpeg_;
};

// ffmpeg's arguments for these options, the frames on its standard input
// and the sound as raw samples of this rate and channel count on its
// descriptor 3, writing to `path`; the path goes through its file: protocol,
// so it is not taken for an option or a URL. The formats are given, not
// guessed.
std::vector<std::string> ffmpegArguments(const Options& options, int rate, int channels,
                                         const std::string& path);
