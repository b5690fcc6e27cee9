/*
 * Defines the capture's command line: the table of settings with their help texts, the usage text,
 * and the parse itself on CLI11 with OUT as a required operand. Each setting's reader checks its
 * own value; refusal then rejects combinations that read well alone, such as --join without a
 * video OUT. isVideoPath decides by OUT's ending whether the capture makes a video or a folder of
 * PNG files.
 */
#include "capture/Options.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/Arguments.h"
#include "app/SettingReaders.h"

namespace {

const char footer[] =
    "OUT a folder: numbered PNG files; a .mp4 or .mkv name: a video made with ffmpeg,\n"
    "with the music. A folder that holds frames of another capture is refused;\n"
    "--clear removes them first. Shards of one capture may share a folder, on\n"
    "several machines; --join then makes the video of their frames.";

// What OUT is to name.
const char outWanted[] = "a folder for PNG files or a .mp4 or .mkv video";

bool endsWith(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    if (text.size() < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // Only the text side is lowered, so suffixes must be passed in lower case: "clip.MP4" ends
        // in ".mp4", but a suffix written as ".MP4" would never match.
        if (std::tolower(static_cast<unsigned char>(text[text.size() - length + i])) != suffix[i]) {
            return false;
        }
    }
    return true;
}

// What the capture refuses of options each read well on its own: an OUT
// that is no whole text or none, and options that do not go together.
std::optional<std::string> refusal(const Options& options) {
    // Computed in long before comparing; width 3000 at supersample 4 draws 12000 pixels wide, over
    // 8192, and is refused.
    const long drawWidth = static_cast<long>(options.width) * options.supersample;
    const long drawHeight = static_cast<long>(options.height) * options.supersample;
    if (drawWidth > frameSide.most || drawHeight > frameSide.most) {
        return "--supersample " + std::to_string(options.supersample) + " draws at " +
               std::to_string(drawWidth) + "x" + std::to_string(drawHeight) + ", over the " +
               std::to_string(frameSide.most) +
               " pixels a side a frame may have; give a smaller size or factor";
    }
    // The checks run in order and only the first that fails is reported.
    if (!isWholeText(options.out)) {
        return wantsInstead("OUT", wholeTextWanted, options.out);
    }
    if (options.out.empty()) {
        return std::string("OUT is empty: name ") + outWanted;
    }
    // Catches a reversed range before the music's length is known; resolveRange checks it again
    // against the music.
    if (options.toMs && *options.toMs <= options.fromMs) {
        return "--to must be later than --from";
    }
    // The remaining checks tie OUT's kind to the other options: --join and a video go together,
    // --shard and --clear work only with a folder, and a video needs even sides.
    if (!options.join.empty() && !isVideoPath(options.out)) {
        return "--join makes a video: OUT must end in .mp4 or .mkv";
    }
    if (!options.join.empty() && options.shard) {
        return "--join takes the frames of every shard; give it no --shard";
    }
    if (options.shard && isVideoPath(options.out)) {
        return "--shard is for a folder of PNG files: render every shard into one folder, "
               "then make the video with --join FOLDER";
    }
    if (isVideoPath(options.out) && options.clear) {
        return "--clear is for a folder of PNG files; a video is replaced once it is complete";
    }
    if (isVideoPath(options.out) && (options.width % 2 != 0 || options.height % 2 != 0)) {
        return "a video needs an even width and height";
    }
    return std::nullopt;
}

}  // namespace

std::optional<Shard> parseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    // The count is parsed first so that it bounds the index: "3/2" reads count 2, then index 3
    // falls outside 1 to 2 and nothing is returned; text without a slash returns nothing too.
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

ProgramUsage captureUsage() {
    return {"vurntalvek-capture",
            "Renders the presentation offscreen, frame by frame at exact times.",
            Positional{"OUT", outWanted},
            "a folder for numbered PNG files, or a .mp4 or .mkv video", footer};
}

SettingTable<Options> optionsTable() {
    const SettingValue<Options> shard{
        [](const std::string& text, Options& options) -> std::optional<std::string> {
            options.shard = parseShard(text);
            if (!options.shard) {
                return "I/N, part I of N (1 <= I <= N <= " + std::to_string(maxShards) + ")";
            }
            return std::nullopt;
        },
        {}};
    // Entries follow the order the usage lists them in; OUT is added separately by parseOptions.
    return {
        {"width", "W", "frame width in pixels", wholeNumber(&Options::width, frameSide, "pixels")},
        {"height", "H", "frame height in pixels",
         wholeNumber(&Options::height, frameSide, "pixels")},
        {"fps", "N", "frames per second",
         wholeNumber(&Options::fps, captureFps, "frames per second")},
        {"from", "SECONDS", "first time, to the millisecond", seconds(&Options::fromMs)},
        {"to", "SECONDS", "end time (default: the end of the music)", seconds(&Options::toMs)},
        musicSetting(&Options::music),
        {"scale", "F",
         "draw each frame at F x its size and bring it up,\n" + scaleRangeText() +
             ", where 1 is exact",
         fixedScale(&Options::scale)},
        {"supersample", "N",
         "make each pixel the mean of N x N samples, drawn at\nN x the size, " +
             rangeText(supersampleFactor),
         wholeNumber(&Options::supersample, supersampleFactor, "")},
        {"shard", "I/N",
         "render only part I of N of the frames, into a folder\nthe other parts may share", shard},
        {"join", "FOLDER",
         "make the video OUT of the frames in FOLDER, rendered\nwith these options",
         nonEmpty(&Options::join, "a folder of frames")},
        {"clear", "", "remove frames of another capture from OUT", flag(&Options::clear)},
        {"check", "",
         "only check the options, the music and OUT as this\ncapture would, and end without "
         "drawing or writing\nanything (no display needed)",
         flag(&Options::check)},
    };
}

bool isVideoPath(const std::string& out) {
    return endsWith(out, ".mp4") || endsWith(out, ".mkv");
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    const ProgramUsage usage = captureUsage();
    CLI::App app(usage.summary, usage.name);
    // Formatter settings shape the usage text; OUT is registered before the table so that it is
    // the required operand, shown with an empty type name.
    app.get_formatter()->label("Usage", "usage");
    app.get_formatter()->column_width(22);
    app.footer(usage.footer);
    Options options;
    app.add_option(usage.operand->name, options.out, usage.operandHelp)->type_name("")->required();
    const ArgumentsOutcome outcome =
        readSettingArguments(app, optionsTable(), argc, argv, options, usage.operand);
    switch (outcome.kind) {
        // Help and version come back as Options with `help` set and skip refusal, so the usage is
        // shown even alongside options that would be refused.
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
    const std::optional<std::string> wrong = refusal(options);
    if (wrong) {
        error = *wrong;
        return std::nullopt;
    }
    return options;
}
