/*
 * Writes each rendered frame as its own PNG file in the capture folder, numbered on from the
 * shard's first frame. open checks the music and prepares the folder with the capture's
 * description, and check asks the same questions without writing. write drops alpha into a reused
 * RGB buffer, encodes it in memory, writes it under a pending name, confirms the folder still
 * belongs to this capture, and only then renames the file into place. written_ counts committed
 * frames, so it names the next frame and tells whatIsLeft how many are kept.
 */
#include "capture/PngSink.h"

#include <png.h>

#include <cstring>

#include "capture/CaptureDescription.h"
#include "capture/FrameFolder.h"
#include "capture/PendingFile.h"

namespace {

// Frees what a png_image holds, whatever way the write ends.
struct ImageFreer {
    // Runs at scope exit, so every early return after encoding starts still releases libpng's
    // state.
    ~ImageFreer() { png_image_free(&image); }
    // A reference, so the freer must be declared after the image it frees; it is destroyed first.
    png_image& image;
};

}  // namespace

PngSink::PngSink(std::string folder, std::string description, int width, int height,
                 std::uint64_t firstFrame)
    : folder_(std::move(folder)),
      description_(std::move(description)),
      width_(width),
      height_(height),
      firstFrame_(firstFrame),
      rgb_(static_cast<std::size_t>(width) * height * 3) {}

std::unique_ptr<PngSink> PngSink::open(const Options& options, const CaptureRange& range,
                                       std::uint64_t firstFrame, std::string& error) {
    const std::optional<std::string> music = musicFingerprint(options.music, error);
    if (!music) {
        return nullptr;
    }
    std::string description = describeCapture(options, range, *music);
    if (!prepareFrameFolder(options.out, description, options.clear, error)) {
        return nullptr;
    }
    return std::unique_ptr<PngSink>(new PngSink(options.out, std::move(description), options.width,
                                                options.height, firstFrame));
}

bool PngSink::check(const Options& options, const CaptureRange& range, std::string& error) {
    const std::optional<std::string> music = musicFingerprint(options.music, error);
    // The description is built the same way as in open, so check and open agree on what the folder
    // must hold.
    return music && checkFrameFolder(options.out, describeCapture(options, range, *music),
                                     options.clear, error);
}

bool PngSink::write(const std::vector<std::uint8_t>& rgba, std::string& error) {
    const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
    for (std::size_t i = 0; i < pixels; ++i) {
        // Keeps the first three bytes of each four, dropping alpha; rgba must hold at least width
        // x height x 4 bytes.
        std::memcpy(&rgb_[i * 3], &rgba[i * 4], 3);
    }
    // Names continue from firstFrame_: a shard starting at frame 500 names its third frame after
    // 502.
    const std::string path = folder_ + "/" + frameFileName(firstFrame_ + written_);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGB;
    const ImageFreer freer{image};
    // Encoded in memory and written here, so a failed write tells the system's reason.
    // A negative stride reads the GL's bottom-up rows top first.
    const png_int_32 stride = -static_cast<png_int_32>(width_ * 3);
    png_alloc_size_t size = 0;
    // This first pass only measures the encoded size, so png_ can be sized exactly for the second
    // pass.
    if (!png_image_write_get_memory_size(image, size, 0, rgb_.data(), stride, nullptr)) {
        error = "cannot encode \"" + path + "\": " + image.message;
        return false;
    }
    png_.resize(size);
    if (!png_image_write_to_memory(&image, png_.data(), &size, 0, rgb_.data(), stride, nullptr)) {
        error = "cannot encode \"" + path + "\": " + image.message;
        return false;
    }
    int reason = 0;
    const std::unique_ptr<PendingFile> file = PendingFile::create(path, reason);
    // Each step stores its errno in reason, so cannotWrite names the one that failed. Flushing
    // before the folder check means a full disk is found before anything is committed.
    if (!file || (reason = file->write(png_.data(), size)) != 0 || (reason = file->flush()) != 0) {
        error = cannotWrite(path, reason);
        return false;
    }
    // Another capture given --clear meanwhile would otherwise get this frame among its own.
    if (!folderStillHolds(folder_, description_, error)) {
        // The file goes out of scope uncommitted here, and its destructor removes the temporary
        // name.
        return false;
    }
    if ((reason = file->commit()) != 0) {
        error = cannotWrite(path, reason);
        return false;
    }
    // Counted only after the rename, so whatIsLeft counts only frames under their final names.
    ++written_;
    return true;
}

bool PngSink::finish(std::string&) {
    // Nothing is left to do: each frame is complete once write returns true.
    return true;
}

std::string PngSink::whatIsLeft() const {
    return "the " + std::to_string(written_) + " whole frames written are kept in \"" + folder_ +
           "\"";
}
