/*
 * Encodes the captured frames into a video by running ffmpeg as a child process. open refuses a
 * folder as OUT and creates the pending file beside it. It then cuts the whole sound into an
 * unnamed file and only after that starts ffmpeg, with frames on its standard input and the sound
 * on descriptor 3. write passes each frame down the pipe. finish waits for ffmpeg to end and
 * commits the pending file to OUT only on a clean exit with no stop signal. Stop signals are
 * checked throughout, and a stop leaves no video.
 */
#include "capture/VideoSink.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "capture/SoundCut.h"
#include "platform/StopSignal.h"

namespace {

// The wait between polls for ffmpeg's exit, so a stop signal is acted on within about 20 ms.
constexpr auto waitStep = std::chrono::milliseconds(20);
// ffmpeg's descriptor for the sound: the first after the standard three.
constexpr int soundInput = 3;

const char ffmpegMissing[] =
    "ffmpeg is not installed; install it (apt-get install ffmpeg) or give a folder for PNG files";

bool endsWithMkv(const std::string& path) {
    // Case-insensitive, so "clip.MKV" also selects Matroska; any other ending gets MP4.
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".mkv") == 0;
}

// Otherwise only the final rename would find out.
bool outIsFolder(const std::string& out, std::string& error) {
    struct stat info {};
    // A path that is missing or cannot be stat'ed counts as no folder here; later steps report
    // such errors.
    if (stat(out.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "\"" + out +
                "\" is a folder; give a video file name, or no .mp4 or .mkv "
                "ending for a folder of PNG files";
        return true;
    }
    return false;
}

}  // namespace

// The first input is the frames at options.fps and the second the raw sound, and -map takes video
// only from the first and audio only from the second. vflip turns the GL's bottom-up rows top
// first. The sample byte order follows the machine this is built for.
std::vector<std::string> ffmpegArguments(const Options& options, int rate, int channels,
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
            "-f",
            __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? "s16be" : "s16le",
            "-ar",
            std::to_string(rate),
            "-ac",
            std::to_string(channels),
            "-i",
            "pipe:" + std::to_string(soundInput),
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
    // Created before the sound is cut or ffmpeg starts, so an unwritable OUT fails before any
    // decoding.
    std::unique_ptr<PendingFile> file = PendingFile::create(options.out, reason);
    if (!file) {
        error = cannotWrite(options.out, reason);
        return nullptr;
    }
    // Cut whole before ffmpeg starts: it reads its two inputs in its own
    // order, which two pipes fed by this one thread could not follow.
    const SoundCut sound = cutSound(
        options.music, range.fromMs, frameCount(range, options.fps), options.fps,
        [] { return StopSignal::received() != 0; }, error);
    // cutSound has set error, or left it empty when a stop signal cut it short.
    if (!sound.file) {
        return nullptr;
    }
    std::unique_ptr<ChildProcess> ffmpeg = ChildProcess::spawn(
        ffmpegArguments(options, sound.rate, sound.channels, file->temporaryPath()), reason,
        {sound.file->fd()});
    if (!ffmpeg) {
        // ENOENT from starting the child means no ffmpeg program was found.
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
    // Asks whether OUT's folder exists and is writable, without making anything.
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
    // Gives, for example, the exit status, ffmpeg's last error line in quotes when it printed one,
    // and the note that nothing was written to OUT.
    const std::string said = ffmpeg_->lastErrorLine();
    return std::string(what) + " with exit status " + std::to_string(status) +
           (said.empty() ? "" : " (\"" + said + "\")") + "; " + nothingWrittenTo(out_);
}

bool VideoSink::write(const std::vector<std::uint8_t>& rgba, std::string& error) {
    std::string broken;
    const ChildProcess::Written written = ffmpeg_->write(
        rgba.data(), rgba.size(), [] { return StopSignal::received() != 0; }, broken);
    if (written == ChildProcess::Written::refused) {
        // ffmpeg refusing frames usually means it is ending, so its status is awaited for the
        // message; if a stop signal comes first, error stays empty.
        if (const std::optional<int> status = ended()) {
            error = ffmpegFailure("ffmpeg stopped taking frames and ended", *status);
        }
    }
    // Given up only for a stop signal, which the caller says.
    return written == ChildProcess::Written::all;
}

std::optional<int> VideoSink::ended() {
    std::optional<int> status;
    // Polls every 20 ms until ffmpeg exits; a stop signal during the wait stops ffmpeg and returns
    // nothing.
    while (!(status = ffmpeg_->poll())) {
        if (StopSignal::received() != 0) {
            ffmpeg_->stop();
            return std::nullopt;
        }
        std::this_thread::sleep_for(waitStep);
    }
    return status;
}

bool VideoSink::finish(std::string& error) {
    const std::optional<int> status = ended();
    // A stop signal came and ffmpeg was stopped; false with no error leaves reporting the stop to
    // the caller.
    if (!status) {
        return false;
    }
    if (*status != 0) {
        error = ffmpegFailure("ffmpeg failed", *status);
        return false;
    }
    // A stop that came while ffmpeg finished still means no video.
    if (StopSignal::received() != 0) {
        return false;
    }
    // Only now does OUT appear. On any earlier false the pending file is never committed, and its
    // destructor removes it.
    if (const int reason = file_->commit()) {
        error = cannotWrite(out_, reason);
        return false;
    }
    return true;
}

std::string VideoSink::whatIsLeft() const {
    // An unfinished video leaves nothing, since the pending file is removed uncommitted.
    return nothingWrittenTo(out_);
}
