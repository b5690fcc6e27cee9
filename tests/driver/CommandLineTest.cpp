/*
 * Checks parseCommandLine, which turns the player's arguments into Settings and an outcome. The
 * outcome is parsed, bad with a one-sentence text, or help or version with the text to show. The
 * tests cover the defaults with no arguments, good options alone and together, each refused form
 * with its sentence, and help and version.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/native/CommandLine.h"

namespace {

// Takes the vector by value and puts the program name first, as argv has it, so cases list only
// their options.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "vurntalvek");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, NoArgumentsPlayTheWorkingDirectorysMusicOnceFullScreenWithTheTimeBar) {
    const CommandLine line = parse({});
    ASSERT_EQ(line.outcome.kind, ArgumentsOutcome::Kind::parsed) << line.outcome.text;
    EXPECT_EQ(line.settings.musicPath, "mavko_boost.mp3");
    EXPECT_FALSE(line.settings.fixedScale);
    EXPECT_EQ(line.settings.targetFps, 30);
    // Only the display's rate limits the frames.
    EXPECT_FALSE(line.settings.capAtTargetFps);
    EXPECT_EQ(line.settings.width, 1280);
    EXPECT_EQ(line.settings.height, 720);
    EXPECT_FALSE(line.settings.windowed);
    EXPECT_FALSE(line.settings.loop);
    EXPECT_TRUE(line.settings.timeBar);
}

TEST(CommandLineTest, SettingsOfTheirOwnHaveNoTimeBar) {
    // What the capture plays with unless it says otherwise.
    EXPECT_FALSE(Settings{}.timeBar);
}

// Width, height and the flags default to what no arguments give, so cases name only what differs.
struct GoodCase {
    std::vector<const char*> args;
    std::optional<float> scale;
    int fps;
    const char* music;
    int width = 1280;
    int height = 720;
    bool windowed = false;
    bool loop = false;
};

TEST(CommandLineTest, GoodOptionsSetWhatTheySay) {
    // A later --scale or --size replaces an earlier one. The = form takes a value that starts with
    // a dash.
    const GoodCase cases[] = {
        {{"--scale", "1"}, 1.0f, 30, "mavko_boost.mp3"},
        {{"--scale", "0.1"}, 0.1f, 30, "mavko_boost.mp3"},
        {{"--scale=.5"}, 0.5f, 30, "mavko_boost.mp3"},
        {{"--scale", "0.5", "--scale", "auto"}, std::nullopt, 30, "mavko_boost.mp3"},
        {{"--fps", "1"}, std::nullopt, 1, "mavko_boost.mp3"},
        {{"--fps", "240", "--music", "other.mp3"}, std::nullopt, 240, "other.mp3"},
        {{"--music=-odd name.mp3"}, std::nullopt, 30, "-odd name.mp3"},
        {{"--windowed"}, std::nullopt, 30, "mavko_boost.mp3", 1280, 720, true},
        {{"--size", "800x600"}, std::nullopt, 30, "mavko_boost.mp3", 800, 600},
        {{"--windowed", "--size=1x16384"}, std::nullopt, 30, "mavko_boost.mp3", 1, 16384, true},
        {{"--size", "640x480", "--size", "1920x1080"},
         std::nullopt,
         30,
         "mavko_boost.mp3",
         1920,
         1080},
        {{"--loop"}, std::nullopt, 30, "mavko_boost.mp3", 1280, 720, false, true},
        {{"--loop", "--windowed", "--scale", "1", "--fps", "60", "--music", "a.mp3", "--size",
          "320x200"},
         1.0f,
         60,
         "a.mp3",
         320,
         200,
         true,
         true},
    };
    for (const GoodCase& c : cases) {
        // The trace shows each case's first argument.
        SCOPED_TRACE(c.args[0]);
        const CommandLine line = parse(c.args);
        ASSERT_EQ(line.outcome.kind, ArgumentsOutcome::Kind::parsed) << line.outcome.text;
        EXPECT_EQ(line.settings.fixedScale, c.scale);
        EXPECT_EQ(line.settings.targetFps, c.fps);
        // No case passes --fps 30, so an fps other than 30 stands for --fps having been given, and
        // only that caps the rate.
        EXPECT_EQ(line.settings.capAtTargetFps, c.fps != 30) << "--fps given";
        EXPECT_EQ(line.settings.musicPath, c.music);
        EXPECT_EQ(line.settings.width, c.width);
        EXPECT_EQ(line.settings.height, c.height);
        EXPECT_EQ(line.settings.windowed, c.windowed);
        EXPECT_EQ(line.settings.loop, c.loop);
    }
}

TEST(CommandLineTest, ABadOptionIsSaidInOneSentence) {
    // Scale, fps and size refuse leading spaces, signs, decimals where a whole number is wanted,
    // and values outside their range. Flags refuse any = value, even an empty one.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--scale", "0"}, "--scale wants auto or a number from 0.1 to 1, not \"0\""},
        {{"--scale", "1.5"}, "--scale wants auto or a number from 0.1 to 1, not \"1.5\""},
        {{"--scale", "0.09"}, "--scale wants auto or a number from 0.1 to 1, not \"0.09\""},
        {{"--scale", "half"}, "--scale wants auto or a number from 0.1 to 1, not \"half\""},
        {{"--scale", "nan"}, "--scale wants auto or a number from 0.1 to 1, not \"nan\""},
        {{"--scale", " 0.5"}, "--scale wants auto or a number from 0.1 to 1, not \" 0.5\""},
        {{"--fps", "0"},
         "--fps wants a whole number of frames per second from 1 to 240, not \"0\""},
        {{"--fps", "241"},
         "--fps wants a whole number of frames per second from 1 to 240, not \"241\""},
        {{"--fps", "29.97"},
         "--fps wants a whole number of frames per second from 1 to 240, not \"29.97\""},
        {{"--fps"}, "--fps needs a value"},
        {{"--scale"}, "--scale needs a value"},
        {{"--size", "0x5"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"0x5\""},
        {{"--size", "big"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"big\""},
        {{"--size", "800x"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"800x\""},
        {{"--size", "x600"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"x600\""},
        {{"--size", "800X600"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"800X600\""},
        {{"--size", "800x600x2"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"800x600x2\""},
        {{"--size", "16385x600"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"16385x600\""},
        {{"--size", "800.5x600"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"800.5x600\""},
        {{"--size", "-800x600"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"-800x600\""},
        {{"--size", " 800x600"},
         "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \" 800x600\""},
        {{"--size"}, "--size needs a value"},
        {{"--windowed=maybe"}, "--windowed takes no value"},
        {{"--loop=0"}, "--loop takes no value"},
        {{"--help=no"}, "--help takes no value"},
        {{"--loop="}, "--loop takes no value"},
        {{"--version=2"}, "--version takes no value"},
        // An empty value after "=" is that value, not a wish for the next argument.
        {{"--scale="}, "--scale wants auto or a number from 0.1 to 1, not \"\""},
        {{"--fps=", "--loop"},
         "--fps wants a whole number of frames per second from 1 to 240, not \"\""},
        {{"--bogus"}, "unknown option --bogus"},
        {{"song.mp3"}, "unexpected argument \"song.mp3\""},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const CommandLine line = parse(args);
        EXPECT_EQ(line.outcome.kind, ArgumentsOutcome::Kind::bad);
        EXPECT_EQ(line.outcome.text, message);
    }
}

TEST(CommandLineTest, HelpAndVersionAnswerWithoutPlaying) {
    // --help wins even after good options, and the usage line must start right after the text's
    // first line break.
    const CommandLine help = parse({"--fps", "20", "--help"});
    EXPECT_EQ(help.outcome.kind, ArgumentsOutcome::Kind::help);
    EXPECT_EQ(help.outcome.text.find("usage: vurntalvek [OPTIONS]"),
              help.outcome.text.find('\n') + 1)
        << help.outcome.text;
    for (const char* option : {"--windowed", "--size WxH", "--music FILE", "--loop",
                               "--scale auto|F", "--fps N", "--help", "--version"}) {
        EXPECT_NE(help.outcome.text.find(option), std::string::npos) << option;
    }
    // -h is the short form of --help.
    EXPECT_EQ(parse({"-h"}).outcome.kind, ArgumentsOutcome::Kind::help);
    const CommandLine version = parse({"--version"});
    EXPECT_EQ(version.outcome.kind, ArgumentsOutcome::Kind::version);
    // The version text starts with the program name and a space.
    EXPECT_EQ(version.outcome.text.rfind("vurntalvek ", 0), 0u) << version.outcome.text;
}

}  // namespace
