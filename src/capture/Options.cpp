#include "capture/Options.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/Arguments.h"
#include "app/SettingValues.h"

namespace {

const char footer[] =
    "OUT a folder: numbered PNG files; a .mp4 or .mkv name: a video made with ffmpeg,\n"
    "with the music. A folder that holds frames of another capture is refused;\n"
    "--clear removes them first. Shards of one capture may share a folder, on\n"
    "several machines; --join then makes the video of their frames.";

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

std::optional<Shard> parseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<long> count = parseWhole(text.substr(slash + 1), 1, maxShards);
    if (!count) {
        return std::nullopt;
    }
    const std::optional<long> index = parseWhole(text.substr(0, slash), 1, *count);
    if (!index) {
        return std::nullopt;
    }
    return Shard{static_cast<std::uint32_t>(*index), static_cast<std::uint32_t>(*count)};
}

bool isVideoPath(const std::string& out) {
    return endsWith(out, ".mp4") || endsWith(out, ".mkv");
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    CLI::App app("Renders the presentation offscreen, frame by frame at exact times.",
                 "vurntalvek-capture");
    app.get_formatter()->label("Usage", "usage");
    app.get_formatter()->column_width(22);
    app.footer(footer);
    std::string width = "1280";
    std::string height = "720";
    std::string fps = "60";
    std::string from = "0";
    std::string to;
    std::string scale = "1";
    std::string supersample = "1";
    std::string shard;
    Options options;
    app.add_option("--width", width, "frame width in pixels (default 1280)")->type_name("W");
    app.add_option("--height", height, "frame height in pixels (default 720)")->type_name("H");
    app.add_option("--fps", fps, "frames per second (default 60)")->type_name("F");
    app.add_option("--from", from, "first time, to the millisecond (default 0)")
        ->type_name("SECONDS");
    const CLI::Option* toOption =
        app.add_option("--to", to, "end time (default: the end of the music)")
            ->type_name("SECONDS");
    const CLI::Option* musicOption =
        app.add_option("--music", options.music, "the music (default: mavko_boost.mp3 here)")
            ->type_name("FILE");
    app.add_option("--scale", scale,
                   "draw each frame at S x its size and bring it up (0.1 to 1;\n"
                   "default 1, exact)")
        ->type_name("S");
    app.add_option("--supersample", supersample,
                   "make each pixel the mean of N x N samples, drawn at\n"
                   "N x the size (1 to 4; default 1)")
        ->type_name("N");
    const CLI::Option* shardOption =
        app.add_option("--shard", shard,
                       "render only part I of N of the frames, into a folder\n"
                       "the other parts may share")
            ->type_name("I/N");
    const CLI::Option* joinOption =
        app.add_option("--join", options.join,
                       "make the video OUT of the frames in FOLDER, rendered\n"
                       "with these options")
            ->type_name("FOLDER");
    app.add_flag("--clear", options.clear, "remove frames of another capture from OUT");
    app.add_flag("--check", options.check,
                 "only check the options, the music and OUT as this\n"
                 "capture would, and end without drawing or writing\n"
                 "anything (no display needed)");
    app.add_option("OUT", options.out, "a folder for numbered PNG files, or a .mp4 or .mkv video")
        ->type_name("")
        ->required();
    for (CLI::Option* option : app.get_options()) {
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }

    const ArgumentsOutcome outcome = readArguments(
        app, argc, argv, Positional{"OUT", "a folder for PNG files or a .mp4 or .mkv video"});
    switch (outcome.kind) {
        case ArgumentsOutcome::Kind::help:
        case ArgumentsOutcome::Kind::version:
            options.help = outcome.text;
            return options;
        case ArgumentsOutcome::Kind::bad:
            error = outcome.text;
            return std::nullopt;
        case ArgumentsOutcome::Kind::parsed:
            break;
    }
    const auto bad = [&error](const char* option, const char* wanted, const std::string& value) {
        error = wantsInstead(option, wanted, value);
        return std::nullopt;
    };
    const char* pixels = "a whole number of pixels from 1 to 8192";
    const std::optional<long> w = parseWhole(width, 1, maxSide);
    if (!w) {
        return bad("--width", pixels, width);
    }
    const std::optional<long> h = parseWhole(height, 1, maxSide);
    if (!h) {
        return bad("--height", pixels, height);
    }
    const std::optional<long> f = parseWhole(fps, 1, maxFps);
    if (!f) {
        return bad("--fps", "a whole number of frames per second from 1 to 1000", fps);
    }
    std::uint32_t fromMs = 0;
    if (const std::optional<std::string> wanted = readSeconds(from, fromMs)) {
        return bad("--from", wanted->c_str(), from);
    }
    if (toOption->count() > 0) {
        std::uint32_t toMs = 0;
        if (const std::optional<std::string> wanted = readSeconds(to, toMs)) {
            return bad("--to", wanted->c_str(), to);
        }
        options.toMs = toMs;
    }
    if (musicOption->count() > 0 && options.music.empty()) {
        return bad("--music", "an MP3 file", options.music);
    }
    std::optional<float> fixedScale;
    if (!parseScale(scale, fixedScale) || !fixedScale) {
        return bad("--scale", "a number from 0.1 to 1", scale);
    }
    const std::optional<long> factor = parseWhole(supersample, 1, maxSupersample);
    if (!factor) {
        return bad("--supersample", "a whole number from 1 to 4", supersample);
    }
    if (shardOption->count() > 0) {
        options.shard = parseShard(shard);
        if (!options.shard) {
            return bad("--shard", "I/N, part I of N (1 <= I <= N <= 100000)", shard);
        }
    }
    if (*w * *factor > maxSide || *h * *factor > maxSide) {
        error = "--supersample " + supersample + " draws at " + std::to_string(*w * *factor) + "x" +
                std::to_string(*h * *factor) +
                ", over the 8192 pixels a side a frame may have; give a smaller size or factor";
        return std::nullopt;
    }
    options.width = static_cast<int>(*w);
    options.height = static_cast<int>(*h);
    options.fps = static_cast<std::uint32_t>(*f);
    options.fromMs = fromMs;
    options.scale = *fixedScale;
    options.supersample = static_cast<int>(*factor);
    if (options.out.empty()) {
        error = "OUT is empty: name a folder for PNG files or a .mp4 or .mkv video";
        return std::nullopt;
    }
    if (options.toMs && *options.toMs <= options.fromMs) {
        error = "--to must be later than --from";
        return std::nullopt;
    }
    if (joinOption->count() > 0 && options.join.empty()) {
        error = "--join wants a folder of frames, not an empty name";
        return std::nullopt;
    }
    if (!options.join.empty() && !isVideoPath(options.out)) {
        error = "--join makes a video: OUT must end in .mp4 or .mkv";
        return std::nullopt;
    }
    if (!options.join.empty() && options.shard) {
        error = "--join takes the frames of every shard; give it no --shard";
        return std::nullopt;
    }
    if (options.shard && isVideoPath(options.out)) {
        error =
            "--shard is for a folder of PNG files: render every shard into one folder, "
            "then make the video with --join FOLDER";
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
