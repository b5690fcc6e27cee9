#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double smallestScale = 0.1;
constexpr long mostFps = 240;
constexpr long mostPixels = 16384;

}  // namespace

bool parseScale(const std::string& text, std::optional<float>& scale) {
    if (text == "auto") {
        scale.reset();
        return true;
    }
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < smallestScale ||
        value > 1.0) {
        return false;
    }
    scale = static_cast<float>(value);
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return false;
    }
    const std::optional<long> across = parseWhole(text.substr(0, cross), 1, mostPixels);
    const std::optional<long> down = parseWhole(text.substr(cross + 1), 1, mostPixels);
    if (!across || !down) {
        return false;
    }
    width = static_cast<int>(*across);
    height = static_cast<int>(*down);
    return true;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CLI::App app("Plays the presentation: two ray-marched scenes in step with the music.",
                 "vurntalvek");
    app.get_formatter()->label("Usage", "usage");
    std::string music = Settings::defaultMusic;
    std::string scale = "auto";
    std::string fps = "30";
    std::string size = "1280x720";
    bool windowed = false;
    bool loop = false;
    app.add_flag("--windowed", windowed, "play in a window rather than full screen");
    app.add_option("--size", size,
                   "the window's size, or full screen the mode's, in pixels\n"
                   "(default 1280x720)")
        ->type_name("WxH");
    app.add_option("--music", music, "the music (default: mavko_boost.mp3 here)")
        ->type_name("FILE");
    app.add_flag("--loop", loop, "start again from the beginning at the end of the music");
    app.add_option("--scale", scale,
                   "draw the scene at F x the window's size (0.1 to 1),\n"
                   "or smaller when late to hold --fps (auto, the default)")
        ->type_name("auto|F");
    app.add_option("--fps", fps, "the frame rate auto holds, 1 to 240 (default 30)")
        ->type_name("N");
    for (CLI::Option* option : app.get_options()) {
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }

    CommandLine line;
    line.outcome = readArguments(app, argc, argv);
    if (line.outcome.kind != ArgumentsOutcome::Kind::parsed) {
        return line;
    }
    const auto bad = [&line](const std::string& option, const std::string& wants,
                             const std::string& value) {
        line.outcome = {ArgumentsOutcome::Kind::bad,
                        option + " wants " + wants + ", not \"" + value + "\""};
        return line;
    };
    line.settings.musicPath = music;
    line.settings.windowed = windowed;
    line.settings.loop = loop;
    line.settings.timeBar = true;
    if (!parseSize(size, line.settings.width, line.settings.height)) {
        return bad("--size", "WIDTHxHEIGHT in pixels, each from 1 to 16384", size);
    }
    if (!parseScale(scale, line.settings.fixedScale)) {
        return bad("--scale", "auto or a number from 0.1 to 1", scale);
    }
    const std::optional<long> targetFps = parseWhole(fps, 1, mostFps);
    if (!targetFps) {
        return bad("--fps", "a whole number of frames per second from 1 to 240", fps);
    }
    line.settings.targetFps = static_cast<int>(*targetFps);
    return line;
}
