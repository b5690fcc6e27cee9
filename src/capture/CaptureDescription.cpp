/*
 * Writes and compares the "key value" lines that identify a PNG capture, under a format line. It
 * also fingerprints the music by its byte count and a zlib CRC-32, reading the file 64 KiB at a
 * time.
 */
#include "capture/CaptureDescription.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "TimeText.h"
#include "platform/RegularFile.h"

namespace {

// getline yields no empty last line for a trailing newline, so a description splits into exactly
// its key lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

const char otherFormat[] = "written in another format there";

}  // namespace

std::string describeCapture(const Options& options, const CaptureRange& range,
                            const std::string& musicFingerprint) {
    std::string text = "format vurntalvek-capture frames 1\n";
    text += "size " + std::to_string(options.width) + "x" + std::to_string(options.height) + "\n";
    text += "fps " + std::to_string(options.fps) + "\n";
    char scale[32];
    // %g writes the scale without trailing zeros, as "scale 0.5" or "scale 1".
    std::snprintf(scale, sizeof scale, "scale %g\n", options.scale);
    text += scale;
    text += "supersample " + std::to_string(options.supersample) + "\n";
    text += "from " + timeline::secondsText(range.fromMs) + " s\n";
    text += "to " + timeline::secondsText(range.toMs) + " s\n";
    text += "music " + musicFingerprint + "\n";
    return text;
}

std::optional<std::string> musicFingerprint(const std::string& path, std::string& error) {
    const auto cannotRead = [&](int reason) {
        error = "cannot read \"" + path + "\": " + std::strerror(reason) +
                "; name a readable MP3 file with --music";
        return std::nullopt;
    };
    const RegularFile file = RegularFile::open(path);
    // An invalid file that still has a kind is treated as something other than a regular file. One
    // with no kind is treated as unreadable, with its error number.
    if (!file.valid() && !file.kind().empty()) {
        error = "\"" + path +
                "\" is not a regular file, which a capture to PNG files needs as its music; "
                "name one with --music";
        return std::nullopt;
    }
    if (!file.valid()) {
        return cannotRead(file.errorNumber());
    }
    const int fd = file.fd();
    uLong crc = crc32(0, nullptr, 0);
    unsigned long long bytes = 0;
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal is tried again. Any other failure ends the fingerprint
        // with the errno of that read.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return cannotRead(errno);
        }
        if (got == 0) {
            break;
        }
        crc = crc32(crc, buffer.data(), static_cast<uInt>(got));
        bytes += static_cast<unsigned long long>(got);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%llu bytes, CRC-32 %08lx", bytes, crc);
    return std::string(text);
}

// Walks the wanted lines in order and reports the first one that differs. It names the change only
// when both lines share a key. A changed first line, a line with no space, a different or missing
// key, or extra lines there all count as another format.
std::string describeDifference(const std::string& there, const std::string& here) {
    const std::vector<std::string> thereLines = lines(there);
    const std::vector<std::string> hereLines = lines(here);
    for (std::size_t i = 0; i < hereLines.size(); ++i) {
        const std::string thereLine = i < thereLines.size() ? thereLines[i] : "";
        if (thereLine == hereLines[i]) {
            continue;
        }
        const std::size_t space = hereLines[i].find(' ');
        // The key keeps its space: "size 32x18" against "size 64x36" gives the key "size " and the
        // text "size 64x36 there, 32x18 here".
        const std::string key = hereLines[i].substr(0, space + 1);
        if (i == 0 || space == std::string::npos || thereLine.compare(0, key.size(), key) != 0) {
            return otherFormat;
        }
        return hereLines[i].substr(0, space) + " " + thereLine.substr(key.size()) + " there, " +
               hereLines[i].substr(key.size()) + " here";
    }
    return thereLines.size() == hereLines.size() ? "" : otherFormat;
}
