#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "SettingTableChecks.h"
#include "app/AddressSettings.h"
#include "app/native/CommandLine.h"
#include "capture/Options.h"

namespace {

// Where a setting's value is read, and how it names the setting.
struct Reader {
    const char* where;
    const char* prefix;
    std::optional<std::string> (*read)(const std::string& name, const std::string& value);
};

std::optional<std::string> onTheCommandLine(const std::string& name, const std::string& value) {
    const std::string option = "--" + name;
    const char* const args[] = {"vurntalvek", option.c_str(), value.c_str()};
    const CommandLine line = parseCommandLine(3, args);
    if (line.outcome.kind != ArgumentsOutcome::Kind::bad) {
        return std::nullopt;
    }
    return line.outcome.text;
}

// Every byte %-encoded, as a link may carry it.
std::optional<std::string> inTheAddress(const std::string& name, const std::string& value) {
    std::string query = name + "=";
    for (const char byte : value) {
        char encoded[4];
        std::snprintf(encoded, sizeof encoded, "%%%02X", static_cast<unsigned char>(byte));
        query += encoded;
    }
    Settings settings;
    return readAddressSettings(query, settings);
}

std::optional<std::string> inTheCapturesOptions(const std::string& name, const std::string& value) {
    const std::string option = "--" + name;
    const char* const args[] = {"vurntalvek-capture", option.c_str(), value.c_str(), "out"};
    std::string error;
    if (parseOptions(4, args, error)) {
        return std::nullopt;
    }
    return error;
}

const Reader commandLine{"the command line", "--", onTheCommandLine};
const Reader address{"the address", "", inTheAddress};
const Reader capture{"the capture's options", "--", inTheCapturesOptions};

TEST(OptionsTest, ABadValueIsSaidInTheSameWordsWhereverItIsRead) {
    struct Case {
        std::string value;
        // What follows the setting's name.
        std::string said;
        std::vector<std::pair<const Reader*, const char*>> readers;
    };
    using namespace std::string_literals;
    const std::string wholeText = "wants UTF-8 text without NUL bytes, not ";
    // A command line cannot carry a NUL: each argument ends at its first.
    const Case cases[] = {
        {"fast",
         "wants a whole number of frames per second from 1 to 240, not \"fast\"",
         {{&commandLine, "fps"}, {&address, "fps"}}},
        {"0.05",
         "wants auto or a number from 0.1 to 1, not \"0.05\"",
         {{&commandLine, "scale"}, {&address, "scale"}}},
        {"1e3",
         "wants seconds with at most three decimals (milliseconds), not \"1e3\"",
         {{&address, "t"}, {&capture, "from"}, {&capture, "to"}}},
        {"86401",
         "wants at most 86400 seconds (24 hours), not \"86401\"",
         {{&address, "t"}, {&capture, "from"}}},
        {"",
         "wants an MP3 file, not \"\"",
         {{&commandLine, "music"}, {&address, "music"}, {&capture, "music"}}},
        {"5\0x"s, wholeText + "\"5\\x00x\"", {{&address, "t"}, {&address, "fps"}}},
        {"mavko_boost.mp3\0junk"s,
         wholeText + "\"mavko_boost.mp3\\x00junk\"",
         {{&address, "music"}}},
        {"\xff"
         "1",
         wholeText + "\"\\xff1\"",
         {{&commandLine, "fps"},
          {&address, "fps"},
          {&capture, "fps"},
          {&capture, "from"},
          {&capture, "shard"}}},
        // An overlong '/', a lone surrogate, a sequence cut short.
        {"a\xc0\xaf"
         "b\xed\xa0\x80\xe2\x82",
         wholeText + "\"a\\xc0\\xafb\\xed\\xa0\\x80\\xe2\\x82\"",
         {{&commandLine, "music"}, {&address, "music"}, {&capture, "music"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [reader, name] : c.readers) {
            SCOPED_TRACE(std::string(reader->where) + ": " + name);
            EXPECT_EQ(reader->read(name, c.value),
                      reader->prefix + std::string(name) + " " + c.said);
        }
    }
    // UTF-8 past ASCII, four bytes a character included, is text like any other.
    for (const Reader* reader : {&commandLine, &address, &capture}) {
        EXPECT_EQ(reader->read("music", "s\xc3\xa4ng \xf0\x9f\x8e\xb5.mp3"), std::nullopt)
            << reader->where;
    }
}

TEST(OptionsTest, TheUsageAndDefaultsAreTheTables) {
    const char* const args[] = {"vurntalvek-capture", "--help"};
    std::string error;
    const std::optional<Options> help = parseOptions(2, args, error);
    ASSERT_TRUE(help) << error;
    expectUsageLists(optionsTable(), help->help);
    expectDefaultsOfTheStruct(optionsTable(), [](const Options& options) {
        return std::make_tuple(options.width, options.height, options.fps, options.fromMs,
                               options.toMs, options.music, options.scale, options.supersample,
                               options.shard.has_value(), options.join, options.clear,
                               options.check);
    });
}

}  // namespace
