#include "capture/Options.h"

#include <cctype>
#include <cstring>

const char usage[] =
    "usage: vurntalvek-capture [--width W] [--height H] [--fps F] [--from SECONDS]\n"
    "                          [--to SECONDS] [--music FILE] [--clear] OUT\n"
    "Renders the presentation offscreen, frame by frame at exact times.\n"
    "OUT is a folder for numbered PNG files, or a .mp4 or .mkv video made with\n"
    "ffmpeg, with the music. Defaults: 1280x720, 60 fps, the whole music,\n"
    "mavko_boost.mp3 from the working directory.\n"
    "A folder that holds frames of another capture is refused; --clear removes\n"
    "them first.\n";

namespace {

bool allDigits(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// A whole number in [1, max], or nothing.
std::optional<std::uint32_t> parseCount(const std::string& text, std::uint32_t max) {
    if (!allDigits(text) || text.size() > 9) {
        return std::nullopt;
    }
    const auto value = static_cast<std::uint32_t>(std::stoul(text));
    if (value < 1 || value > max) {
        return std::nullopt;
    }
    return value;
}

bool endsWith(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    if (text.size() < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - length + i])) != suffix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::uint32_t> parseSeconds(const std::string& text) {
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    if ((!whole.empty() && !allDigits(whole)) || (!fraction.empty() && !allDigits(fraction))) {
        return std::nullopt;
    }
    // Digits past the milliseconds would be silently dropped unless they are zeros.
    if (fraction.find_first_not_of('0', 3) != std::string::npos) {
        return std::nullopt;
    }
    if (whole.size() > 6) {
        return std::nullopt;
    }
    const std::uint32_t seconds = whole.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(whole));
    if (seconds > maxSeconds) {
        return std::nullopt;
    }
    std::uint32_t ms = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        ms = ms * 10 + (i < fraction.size() ? static_cast<std::uint32_t>(fraction[i] - '0') : 0);
    }
    return seconds * 1000 + ms;
}

bool isVideoPath(const std::string& out) {
    return endsWith(out, ".mp4") || endsWith(out, ".mkv");
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    bool haveOut = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return options;
        }
        if (arg == "--clear") {
            options.clear = true;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            const std::string value = argv[++i];
            const auto bad = [&](const char* what) {
                error = arg + " wants " + what + ", not \"" + value + "\"";
                return std::nullopt;
            };
            if (arg == "--width" || arg == "--height") {
                const auto side = parseCount(value, maxSide);
                if (!side) {
                    return bad("a whole number of pixels from 1 to 8192");
                }
                (arg == "--width" ? options.width : options.height) = static_cast<int>(*side);
            } else if (arg == "--fps") {
                const auto fps = parseCount(value, maxFps);
                if (!fps) {
                    return bad("a whole number of frames per second from 1 to 1000");
                }
                options.fps = *fps;
            } else if (arg == "--from" || arg == "--to") {
                const auto ms = parseSeconds(value);
                if (!ms) {
                    return bad("seconds with at most three decimals (milliseconds)");
                }
                if (arg == "--from") {
                    options.fromMs = *ms;
                } else {
                    options.toMs = *ms;
                }
            } else if (arg == "--music") {
                options.music = value;
            } else {
                error = "unknown option " + arg;
                return std::nullopt;
            }
            continue;
        }
        if (haveOut) {
            error = "more than one OUT given (\"" + options.out + "\" and \"" + arg + "\")";
            return std::nullopt;
        }
        options.out = arg;
        haveOut = true;
    }
    if (!haveOut || options.out.empty()) {
        error = "no OUT given: name a folder for PNG files or a .mp4 or .mkv video";
        return std::nullopt;
    }
    if (options.toMs && *options.toMs <= options.fromMs) {
        error = "--to must be later than --from";
        return std::nullopt;
    }
    if (isVideoPath(options.out) && options.clear) {
        error = "--clear is for a folder of PNG files; a video is replaced once it is complete";
        return std::nullopt;
    }
    if (isVideoPath(options.out) && (options.width % 2 != 0 || options.height % 2 != 0)) {
        error = "a video needs an even width and height";
        return std::nullopt;
    }
    return options;
}
