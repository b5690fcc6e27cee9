/*
 * Builds the demo's CLI11 app with text defaults for each option, then reads argv through
 * readArguments. A parsed line fills Settings: the flags directly, then each text through its
 * reader. The first value a reader refuses becomes the bad outcome, in the sentence wantsInstead
 * makes.
 */
#include "app/CommandLine.h"

#include "app/SettingValues.h"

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
    // "--fps 30 --fps 60" keeps 60. readArguments adds -h, --help and --version after this loop,
    // so this policy does not reach them.
    for (CLI::Option* option : app.get_options()) {
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }

    CommandLine line;
    line.outcome = readArguments(app, argc, argv);
    if (line.outcome.kind != ArgumentsOutcome::Kind::parsed) {
        return line;
    }
    line.settings.windowed = windowed;
    line.settings.loop = loop;
    // Every line this parser accepts has the time bar and requires music.
    line.settings.timeBar = true;
    line.settings.requireMusic = true;
    struct Value {
        const char* option;
        const std::string& text;
        std::optional<std::string> (*read)(const std::string&, Settings&);
    };
    // The defaults go through the same readers, so they must be values the readers accept. The
    // order decides which complaint is shown: a bad --size together with a bad --fps reports the
    // size.
    for (const Value& value : {Value{"--music", music, readMusic}, Value{"--size", size, readSize},
                               Value{"--scale", scale, readScale}, Value{"--fps", fps, readFps}}) {
        if (const std::optional<std::string> wanted = value.read(value.text, line.settings)) {
            line.outcome = {ArgumentsOutcome::Kind::bad,
                            wantsInstead(value.option, *wanted, value.text)};
            return line;
        }
    }
    return line;
}
