#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "vurntalvek");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, NoArgumentsPlayTheWorkingDirectorysMusicAtAnAutomaticScale) {
    const CommandLine line = parse({});
    ASSERT_EQ(line.outcome.kind, ArgumentsOutcome::Kind::parsed) << line.outcome.text;
    EXPECT_EQ(line.settings.musicPath, "mavko_boost.mp3");
    EXPECT_FALSE(line.settings.fixedScale);
    EXPECT_EQ(line.settings.targetFps, 30);
}

struct GoodCase {
    std::vector<const char*> args;
    std::optional<float> scale;
    int fps;
    const char* music;
};

TEST(CommandLineTest, GoodOptionsSetWhatTheySay) {
    const GoodCase cases[] = {
        {{"--scale", "1"}, 1.0f, 30, "mavko_boost.mp3"},
        {{"--scale", "0.1"}, 0.1f, 30, "mavko_boost.mp3"},
        {{"--scale=.5"}, 0.5f, 30, "mavko_boost.mp3"},
        {{"--scale", "0.5", "--scale", "auto"}, std::nullopt, 30, "mavko_boost.mp3"},
        {{"--fps", "1"}, std::nullopt, 1, "mavko_boost.mp3"},
        {{"--fps", "240", "--music", "other.mp3"}, std::nullopt, 240, "other.mp3"},
        {{"--music=-odd name.mp3"}, std::nullopt, 30, "-odd name.mp3"},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CommandLine line = parse(c.args);
        ASSERT_EQ(line.outcome.kind, ArgumentsOutcome::Kind::parsed) << line.outcome.text;
        EXPECT_EQ(line.settings.fixedScale, c.scale);
        EXPECT_EQ(line.settings.targetFps, c.fps);
        EXPECT_EQ(line.settings.musicPath, c.music);
    }
}

TEST(CommandLineTest, ABadOptionIsSaidInOneSentence) {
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
    const CommandLine help = parse({"--fps", "20", "--help"});
    EXPECT_EQ(help.outcome.kind, ArgumentsOutcome::Kind::help);
    EXPECT_EQ(help.outcome.text.find("usage: vurntalvek [OPTIONS]"),
              help.outcome.text.find('\n') + 1)
        << help.outcome.text;
    for (const char* option : {"--music FILE", "--scale auto|F", "--fps N", "--version"}) {
        EXPECT_NE(help.outcome.text.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(parse({"-h"}).outcome.kind, ArgumentsOutcome::Kind::help);
    const CommandLine version = parse({"--version"});
    EXPECT_EQ(version.outcome.kind, ArgumentsOutcome::Kind::version);
    EXPECT_EQ(version.outcome.text.rfind("vurntalvek ", 0), 0u) << version.outcome.text;
}

}  // namespace
