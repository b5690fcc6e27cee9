#include "capture/VideoSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string seconds(std::uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%03u", ms / 1000, ms % 1000);
    return text;
}

// ffmpeg would say this only after the first frame, in several lines of its own.
bool canWrite(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno) +
                "; give a path you can write to";
        return false;
    }
    close(fd);
    return true;
}

}  // namespace

std::vector<std::string> ffmpegArguments(const Options& options, const CaptureRange& range) {
    return {"ffmpeg",
            "-loglevel",
            "error",
            "-nostats",
            "-y",
            "-f",
            "rawvideo",
            "-pix_fmt",
            "rgba",
            "-video_size",
            std::to_string(options.width) + "x" + std::to_string(options.height),
            "-framerate",
            std::to_string(options.fps),
            "-i",
            "pipe:0",
            "-ss",
            seconds(range.fromMs),
            "-t",
            seconds(range.toMs - range.fromMs),
            "-i",
            "file:" + options.music,
            "-map",
            "0:v",
            "-map",
            "1:a",
            "-vf",
            "vflip",
            "-c:v",
            "libx264",
            "-pix_fmt",
            "yuv420p",
            "-crf",
            "18",
            "-c:a",
            "aac",
            "-b:a",
            "192k",
            "-shortest",
            "file:" + options.out};
}

std::unique_ptr<VideoSink> VideoSink::open(const Options& options, const CaptureRange& range,
                                           std::string& error) {
    if (!canWrite(options.out, error)) {
        return nullptr;
    }
    int reason = 0;
    std::unique_ptr<ChildProcess> ffmpeg =
        ChildProcess::spawn(ffmpegArguments(options, range), reason);
    if (!ffmpeg) {
        error = reason == ENOENT ? "ffmpeg is not installed; install it (apt-get install ffmpeg) "
                                   "or give a folder for PNG files"
                                 : std::string("cannot start ffmpeg: ") + std::strerror(reason);
        return nullptr;
    }
    return std::unique_ptr<VideoSink>(new VideoSink(std::move(ffmpeg)));
}

bool VideoSink::write(const std::vector<std::uint8_t>& rgba, std::string& error) {
    std::string reason;
    if (!ffmpeg_->write(rgba.data(), rgba.size(), reason)) {
        const int status = ffmpeg_->wait();
        error = "ffmpeg stopped taking frames (" + reason + ", exit status " +
                std::to_string(status) + "); see its message above";
        return false;
    }
    return true;
}

bool VideoSink::finish(std::string& error) {
    const int status = ffmpeg_->wait();
    if (status != 0) {
        error =
            "ffmpeg failed with exit status " + std::to_string(status) + "; see its message above";
        return false;
    }
    return true;
}
