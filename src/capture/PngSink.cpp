#include "capture/PngSink.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string cannotWrite(const std::string& path, const char* reason) {
    return "cannot write \"" + path + "\": " + reason + "; give a folder you can write to";
}

// Creating and removing a file tells what permission bits cannot (root, read-only mounts).
bool canCreateFilesIn(const std::string& folder, std::string& error) {
    std::string probe = folder + "/.vurntalvek-capture-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        error = cannotWrite(folder, std::strerror(errno));
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

}  // namespace

PngSink::PngSink(std::string folder, int width, int height)
    : folder_(std::move(folder)),
      width_(width),
      height_(height),
      rgb_(static_cast<std::size_t>(width) * height * 3) {}

std::unique_ptr<PngSink> PngSink::open(const std::string& folder, int width, int height,
                                       std::string& error) {
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        error = cannotWrite(folder, std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error =
            "\"" + folder +
            "\" is a file, not a folder; give a folder for the PNG files or a .mp4 or .mkv name";
        return nullptr;
    }
    if (!canCreateFilesIn(folder, error)) {
        return nullptr;
    }
    return std::unique_ptr<PngSink>(new PngSink(folder, width, height));
}

bool PngSink::write(const std::vector<std::uint8_t>& rgba, std::string& error) {
    const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::memcpy(&rgb_[i * 3], &rgba[i * 4], 3);
    }
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06zu.png", written_);
    const std::string path = folder_ + name;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = cannotWrite(path, std::strerror(errno));
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGB;
    // A negative stride reads the GL's bottom-up rows top first.
    const png_int_32 stride = -static_cast<png_int_32>(width_ * 3);
    if (!png_image_write_to_stdio(&image, file.get(), 0, rgb_.data(), stride, nullptr)) {
        error = cannotWrite(path, image.message);
        png_image_free(&image);
        return false;
    }
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        error = cannotWrite(path, std::strerror(errno));
        return false;
    }
    ++written_;
    return true;
}

bool PngSink::finish(std::string&) {
    return true;
}
