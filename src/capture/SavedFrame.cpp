/*
 * Reads one saved PNG frame back into the renderer's RGBA layout. It opens the file through
 * RegularFile and hands the descriptor to a stdio stream. It then checks the header's size against
 * the capture's and has libpng decode straight into the caller's buffer with the rows reversed.
 * Each failure returns false with a sentence naming the file.
 */
#include "capture/SavedFrame.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "capture/FrameFolder.h"
#include "platform/RegularFile.h"

namespace {

struct FileCloser {
    // The unique_ptr deleter, so every return after fdopen closes the stream.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Frees what a png_image holds, whatever way the read ends.
struct ImageFreer {
    ~ImageFreer() { png_image_free(&image); }
    png_image& image;
};

}  // namespace

bool readSavedFrame(const std::string& folder, std::uint64_t index, int width, int height,
                    std::vector<std::uint8_t>& rgba, std::string& error) {
    const std::string name = frameFileName(index);
    const std::string path = folder + "/" + name;
    RegularFile opened = RegularFile::open(path);
    if (!opened.valid()) {
        // A missing file points the user at the shard to render again; any other failure gives the
        // system's reason.
        error = opened.errorNumber() == ENOENT
                    ? "\"" + folder + "\" lacks " + name +
                          " of this capture; render the shard that holds it again"
                    : "cannot read \"" + path + "\": " + opened.whyNot() +
                          "; render the shard that holds it again";
        return false;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(fdopen(opened.fd(), "rb"));
    if (!file) {
        error = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // The stream closes the descriptor now.
    opened.forget();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageFreer freer{image};
    if (!png_image_begin_read_from_stdio(&image, file.get())) {
        error = "cannot read \"" + path + "\": " + image.message;
        return false;
    }
    // Checked before decoding, so the caller gets exactly width x height x 4 bytes or an error.
    if (image.width != static_cast<png_uint_32>(width) ||
        image.height != static_cast<png_uint_32>(height)) {
        error = "\"" + path + "\" is " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + ", not " + std::to_string(width) + "x" +
                std::to_string(height) + " as the capture's others";
        return false;
    }
    // Asking for RGBA from an RGB file has libpng add an opaque alpha channel.
    image.format = PNG_FORMAT_RGBA;
    // For 1920x1080 this is 1920 x 1080 x 4 = 8,294,400 bytes.
    rgba.resize(PNG_IMAGE_SIZE(image));
    // A negative stride lays the rows out bottom first, as the GL reads them.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), stride, nullptr)) {
        error = "cannot read \"" + path + "\": " + image.message;
        return false;
    }
    return true;
}
