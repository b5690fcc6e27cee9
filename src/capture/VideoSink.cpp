#include "capture/VideoSink.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "TimeText.h"
#include "platform/StopSignal.h"

namespace {

constexpr auto waitStep = std::chrono::milliseconds(20);

const char ffmpegMissing[] =
    "ffmpeg is not installed; install it (apt-get install ffmpeg) or give a folder for PNG files";

bool endsWithMkv(const std::string& path) {
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".mkv") == 0;
}

// Otherwise only the final rename would find out.
bool outIsFolder(const std::string& out, std::string& error) {
    struct stat info {};
    if (stat(out.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "\"" + out +
                "\" is a folder; give a video file name, or no .mp4 or .mkv "
                "ending for a folder of PNG files";
        return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> ffmpegArguments(const Options& options, const CaptureRange& range,
                                         const std::string& path) {
    // +bitexact: no date or random id in the file, so the same frames give the same bytes.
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
            timeline::secondsText(range.fromMs),
            "-t",
            timeline::secondsText(range.toMs - range.fromMs),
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
            "-fflags",
            "+bitexact",
            "-f",
            endsWithMkv(options.out) ? "matroska" : "mp4",
            "file:" + path};
}

std::unique_ptr<VideoSink> VideoSink::open(const Options& options, const CaptureRange& range,
                                           std::string& error) {
    if (outIsFolder(options.out, error)) {
        return nullptr;
    }
    int reason = 0;
    std::unique_ptr<PendingFile> file = PendingFile::create(options.out, reason);
    if (!file) {
        error = cannotWrite(options.out, reason);
        return nullptr;
    }
    std::unique_ptr<ChildProcess> ffmpeg =
        ChildProcess::spawn(ffmpegArguments(options, range, file->temporaryPath()), reason);
    if (!ffmpeg) {
        error = reason == ENOENT ? ffmpegMissing
                                 : std::string("cannot start ffmpeg: ") + std::strerror(reason);
        return nullptr;
    }
    return std::unique_ptr<VideoSink>(
        new VideoSink(options.out, std::move(file), std::move(ffmpeg)));
}

bool VideoSink::check(const Options& options, std::string& error) {
    if (outIsFolder(options.out, error)) {
        return false;
    }
    if (const int reason = creationError(options.out)) {
        error = cannotWrite(options.out, reason);
        return false;
    }
    if (!ChildProcess::onPath("ffmpeg")) {
        error = ffmpegMissing;
        return false;
    }
    return true;
}

std::string VideoSink::ffmpegFailure(const char* what, int status) const {
    const std::string said = ffmpeg_->lastErrorLine();
    return std::string(what) + " with exit status " + std::to_string(status) +
           (said.empty() ? "" : " (\"" + said + "\")") + "; nothing was written to \"" + out_ +
           "\"";
}

bool VideoSink::write(const std::vector<std::uint8_t>& rgba, std::string& error) {
    std::string broken;
    if (!ffmpeg_->write(rgba.data(), rgba.size(), broken)) {
        error = ffmpegFailure("ffmpeg stopped taking frames and ended", ffmpeg_->wait());
        return false;
    }
    return true;
}

bool VideoSink::finish(std::string& error) {
    std::optional<int> status;
    while (!(status = ffmpeg_->poll())) {
        if (StopSignal::received() != 0) {
            ffmpeg_->stop();
            return false;
        }
        std::this_thread::sleep_for(waitStep);
    }
    if (*status != 0) {
        error = ffmpegFailure("ffmpeg failed", *status);
        return false;
    }
    // A stop that came while ffmpeg finished still means no video.
    if (StopSignal::received() != 0) {
        return false;
    }
    if (const int reason = file_->commit()) {
        error = cannotWrite(out_, reason);
        return false;
    }
    return true;
}

std::string VideoSink::whatIsLeft() const {
    return "nothing was written to \"" + out_ + "\"";
}
