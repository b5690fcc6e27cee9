/*
 * Checks that a setting's value is judged the same way in the three places that read one: the
 * player's command line, the address query and the capture's own options. Each Reader wraps one of
 * them as a function that returns the refusal sentence, or nothing when the value was taken. It
 * also carries the prefix that place puts before a setting's name. That lets one table of values
 * and sentences run through every reader that shares it. The later tests check the scale's limits
 * exactly and that the capture's help text and defaults agree with its table.
 */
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
    // Goes before the setting's name in the sentence; the address names settings bare.
    const char* prefix;
    // Returns the sentence for a refused value, or nullopt when the value was taken.
    std::optional<std::string> (*read)(const std::string& name, const std::string& value);
};

// Parses a three-argument command line with a program name first. Only a bad outcome counts as a
// refusal, so help, version and parsed outcomes all read as taken.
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
        // Four bytes hold the percent sign, two hex digits and the terminator. The cast to
        // unsigned char stops a byte of 0x80 or more from sign-extending, so it prints as two
        // digits.
        std::snprintf(encoded, sizeof encoded, "%%%02X", static_cast<unsigned char>(byte));
        query += encoded;
    }
    // A fresh Settings is used for each call so no value carries over between cases; only the
    // returned sentence matters.
    Settings settings;
    return readAddressSettings(query, settings);
}

std::optional<std::string> inTheCapturesOptions(const std::string& name, const std::string& value) {
    const std::string option = "--" + name;
    // The capture gets a fourth argument, "out", after the value. parseOptions returns options on
    // success and otherwise fills error, which is all that is kept.
    const char* const args[] = {"vurntalvek-capture", option.c_str(), value.c_str(), "out"};
    std::string error;
    if (parseOptions(4, args, error)) {
        return std::nullopt;
    }
    return error;
}

// The address prefix is empty because the address reads settings by bare name, as its sentences
// show.
const Reader commandLine{"the command line", "--", onTheCommandLine};
const Reader address{"the address", "", inTheAddress};
const Reader capture{"the capture's options", "--", inTheCapturesOptions};

// Each case names the readers that share its sentence. The fps case says 1 to 240, so the capture,
// whose range reaches 1000, is left out of it.
TEST(OptionsTest, ABadValueIsSaidInTheSameWordsWhereverItIsRead) {
    struct Case {
        std::string value;
        // What follows the setting's name.
        std::string said;
        std::vector<std::pair<const Reader*, const char*>> readers;
    };
    using namespace std::string_literals;
    // Refused bytes appear escaped inside the quotes, as \x00 or \xff. Values containing a NUL use
    // the s suffix so the NUL stays part of the std::string. Literals are split after \xff and
    // \xaf because a hex escape would otherwise swallow the following 1 or b.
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
            // The same value runs through several readers, so the trace names the reader and the
            // setting.
            SCOPED_TRACE(std::string(reader->where) + ": " + name);
            // The expected sentence is the prefix, the setting's name, a space and the case's
            // words.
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

TEST(OptionsTest, EveryNumberIsWrittenOneWayWhereverItIsRead) {
    // Whole numbers, and the parts of a size and a shard.
    const std::vector<std::pair<const Reader*, const char*>> whole = {
        {&commandLine, "fps"}, {&address, "fps"},         {&capture, "fps"},
        {&capture, "width"},   {&capture, "supersample"},
    };
    // Decimal numbers: a scale, and seconds to the millisecond.
    const std::vector<std::pair<const Reader*, const char*>> decimal = {
        {&commandLine, "scale"}, {&address, "scale"}, {&capture, "scale"},
        {&address, "t"},         {&capture, "from"},
    };
    struct Case {
        const char* value;
        bool wholeTakes;
        bool decimalTakes;
    };
    // Whole readers take only plain ASCII digits, leading zeros allowed. Decimal readers also take
    // one point with digits on either side or both. Neither takes a sign, exponent, hex form,
    // space, comma, inf, nan or a digit outside ASCII.
    const Case cases[] = {
        {"1", true, true},          {"01", true, true},       {"1.", false, true},
        {"1.0", false, true},       {"0.5", false, true},     {".5", false, true},
        {"0.500", false, true},     {"+1", false, false},     {"-1", false, false},
        {"+0.5", false, false},     {"1e0", false, false},    {"5e-1", false, false},
        {"0x1", false, false},      {"0x1p-1", false, false}, {" 1", false, false},
        {"1 ", false, false},       {"0,5", false, false},    {"1.2.3", false, false},
        {".", false, false},        {"inf", false, false},    {"nan", false, false},
        {"\xd9\xa1", false, false},  // an Arabic-Indic one
    };
    for (const Case& c : cases) {
        // Every case runs through both lists, the whole list with wholeTakes and the decimal list
        // with decimalTakes.
        for (const auto& [readers, takes] :
             {std::make_pair(&whole, c.wholeTakes), std::make_pair(&decimal, c.decimalTakes)}) {
            for (const auto& [reader, name] : *readers) {
                SCOPED_TRACE(std::string(reader->where) + ": " + name + "=" + c.value);
                // A value is taken when the reader returns no sentence, hence the negation.
                EXPECT_EQ(!reader->read(name, c.value), takes);
            }
        }
    }
    // Sizes and shards take whole numbers alone.
    for (const char* size : {"+64x36", "64x+36", "64x3.6e1", "64.0x36", "0x40x36"}) {
        // Each of these has a sign, point, exponent or hex prefix in one part, and the whole size
        // is refused with one sentence.
        EXPECT_EQ(commandLine.read("size", size),
                  "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"" +
                      std::string(size) + "\"");
    }
    for (const char* shard : {"+1/2", "1/+2", "1.0/2", "1/2.", "1/0x2"}) {
        // The capture's shard is refused for the same forms; this checks only that some sentence
        // comes back.
        EXPECT_NE(capture.read("shard", shard), std::nullopt) << shard;
    }
    // Leading zeros are plain digits, so 01/0002 is taken.
    EXPECT_EQ(capture.read("shard", "01/0002"), std::nullopt);
}

// The limits are compared against the written value, not the parsed float. Both
// 0.10000000000000000000001 and 0.09999999999999999999999 round to 0.1f, yet only the first is
// taken. 1.0000000000000001 rounds to 1.0f and is still refused.
TEST(OptionsTest, AScaleIsComparedWithItsLimitsExactly) {
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"0.1", 0.1f},
        {"0.10000000000000000000001", 0.1f},
        {"0.09999999999999999999999", std::nullopt},
        {"1.0000000000000001", std::nullopt},
        {"1.000000000000000000", 1.0f},
        {"0.25", 0.25f},
    };
    for (const auto& [text, scale] : cases) {
        const char* const args[] = {"vurntalvek", "--scale", text};
        const CommandLine line = parseCommandLine(3, args);
        // A parsed outcome is expected exactly when the case gives a scale, and then fixedScale
        // must hold that float.
        EXPECT_EQ(line.outcome.kind == ArgumentsOutcome::Kind::parsed, scale.has_value()) << text;
        if (scale) {
            EXPECT_EQ(line.settings.fixedScale, scale) << text;
        }
    }
}

// The capture's usage shows --fps with N, a whole number, and its range reaches 1000, above the
// player's 240.
TEST(OptionsTest, TheCapturesRateIsAWholeNumberAsItsUsageSays) {
    const char* const args[] = {"vurntalvek-capture", "--help"};
    std::string error;
    const std::optional<Options> help = parseOptions(2, args, error);
    ASSERT_TRUE(help) << error;
    EXPECT_NE(help->help.find("--fps N "), std::string::npos) << help->help;
    EXPECT_NE(help->help.find("--scale F "), std::string::npos) << help->help;
    EXPECT_EQ(capture.read("fps", "29.97"),
              "--fps wants a whole number of frames per second from 1 to 1000, not \"29.97\"");
}

TEST(OptionsTest, TheUsageAndDefaultsAreTheTables) {
    const char* const args[] = {"vurntalvek-capture", "--help"};
    std::string error;
    const std::optional<Options> help = parseOptions(2, args, error);
    ASSERT_TRUE(help) << error;
    expectUsageLists(optionsTable(), help->help);
    // The lambda lists the Options fields whose defaults are compared; the shard is compared only
    // as present or absent.
    expectWrittenDefaultsReadBack(optionsTable(), [](const Options& options) {
        return std::make_tuple(options.width, options.height, options.fps, options.fromMs,
                               options.toMs, options.music, options.scale, options.supersample,
                               options.shard.has_value(), options.join, options.clear,
                               options.check);
    });
}

}  // namespace
