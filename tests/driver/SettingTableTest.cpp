/*
 * Checks that one SettingTable, built from entries of name, value word, help, reader kind and an
 * optional place, gives the help text, the command-line reader and the address reader alike. A
 * made-up Probe struct with a setting of each kind drives these checks. Each kind's written value
 * must read back to the same value, and the demo's own settingsTable is held to the same usage and
 * default checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "SettingTableChecks.h"
#include "app/AddressSettings.h"
#include "app/Arguments.h"
#include "app/SettingReaders.h"
#include "app/SettingsTable.h"
#include "app/native/CommandLine.h"

namespace {

// A program of a made-up setting of each kind.
struct Probe {
    // These starting values are what the help must print as defaults and what both readers must
    // leave when given nothing.
    int speed = 7;
    std::string name = "anon";
    std::uint32_t startMs = 2500;
    bool quiet = false;
};

std::tuple<int, std::string, std::uint32_t, bool> fieldsOf(const Probe& probe) {
    return {probe.speed, probe.name, probe.startMs, probe.quiet};
}

// The range 1 to 9 given to wholeNumber is what the out-of-range messages below quote.
SettingTable<Probe> probeTable() {
    return {
        {"speed", "N", "how fast, 1 to 9", wholeNumber(&Probe::speed, {1, 9}, "")},
        {"name", "TEXT", "what to call it", nonEmpty(&Probe::name, "a name"),
         SettingPlace::commandLine},
        {"at", "SECONDS", "where it starts", seconds(&Probe::startMs), SettingPlace::address},
        {"quiet", "", "say nothing", flag(&Probe::quiet)},
    };
}

ArgumentsOutcome readProbe(std::vector<const char*> args, Probe& probe) {
    // The command-line reader takes argv whole, so a program name goes first, in argv[0].
    args.insert(args.begin(), "probe");
    CLI::App app("Probes.", "probe");
    return readSettingArguments(app, probeTable(), static_cast<int>(args.size()), args.data(),
                                probe);
}

TEST(SettingTableTest, OneEntryMakesTheUsageAndBothReaders) {
    Probe unread;
    const ArgumentsOutcome help = readProbe({"--help"}, unread);
    ASSERT_EQ(help.kind, ArgumentsOutcome::Kind::help);
    expectUsageLists(probeTable(), help.text);
    // The defaults as the struct starts, written by each kind.
    EXPECT_NE(help.text.find("how fast, 1 to 9 (default 7)"), std::string::npos) << help.text;
    EXPECT_NE(help.text.find("what to call it (default anon)"), std::string::npos) << help.text;
    // seconds writes 2500 ms as 2.5, and a flag adds no default to its help.
    EXPECT_EQ(helpWithDefault(probeTable()[2]), "where it starts (default 2.5)");
    EXPECT_EQ(helpWithDefault(probeTable()[3]), "say nothing");

    Probe fromCommandLine;
    ASSERT_EQ(readProbe({}, fromCommandLine).kind, ArgumentsOutcome::Kind::parsed);
    EXPECT_EQ(fieldsOf(fromCommandLine), fieldsOf(Probe{}));
    Probe fromAddress;
    ASSERT_EQ(readAddress("", probeTable(), fromAddress), std::nullopt);
    EXPECT_EQ(fieldsOf(fromAddress), fieldsOf(Probe{}));

    Probe given;
    const ArgumentsOutcome read = readProbe({"--speed", "3", "--quiet", "--name", "x"}, given);
    ASSERT_EQ(read.kind, ArgumentsOutcome::Kind::parsed) << read.text;
    EXPECT_EQ(fieldsOf(given), std::make_tuple(3, "x", 2500u, true));
    // name= is not the address's: left to whoever put it there.
    Probe addressed;
    // A bare quiet sets the flag and at=1 becomes 1000 ms, while name=x is skipped.
    ASSERT_EQ(readAddress("speed=3&quiet&name=x&at=1", probeTable(), addressed), std::nullopt);
    EXPECT_EQ(fieldsOf(addressed), std::make_tuple(3, "anon", 1000u, true));

    Probe bad;
    // The same value fails in both readers; the command line names the setting with its dashes,
    // the address without them.
    EXPECT_EQ(readProbe({"--speed", "10"}, bad).text,
              "--speed wants a whole number from 1 to 9, not \"10\"");
    EXPECT_EQ(readAddress("speed=10", probeTable(), bad),
              "speed wants a whole number from 1 to 9, not \"10\"");
}

TEST(SettingTableTest, EachKindWritesWhatItReadsBack) {
    struct Values {
        std::optional<float> scale;
        float fixed = 1.0f;
        std::uint32_t ms = 0;
        std::optional<std::uint32_t> until;
        std::string text;
    };
    const auto same = [](const Values& a, const Values& b) {
        return std::make_tuple(a.scale, a.fixed, a.ms, a.until, a.text) ==
               std::make_tuple(b.scale, b.fixed, b.ms, b.until, b.text);
    };
    const SettingValue<Values> kinds[] = {scaleOrAuto(&Values::scale), fixedScale(&Values::fixed),
                                          seconds(&Values::ms), seconds(&Values::until),
                                          nonEmpty(&Values::text, "text")};
    // The first case keeps both optionals empty, so scaleOrAuto writes auto and seconds on until
    // writes nothing.
    const Values cases[] = {
        {},
        {0.1f, 0.1f, 1, 0, "a b"},
        {0.25f, 0.15f, 12500, 86400000, "x"},
        {1.0f, 0.333f, 999, 120, "mavko_boost.mp3"},
    };
    for (const Values& values : cases) {
        for (const SettingValue<Values>& kind : kinds) {
            // A kind with nothing to write, such as seconds on an unset optional, gives nullopt;
            // read is then not called, and the values must still match.
            const std::optional<std::string> written = kind.write(values);
            Values read = values;
            if (written) {
                EXPECT_EQ(kind.read(*written, read), std::nullopt) << *written;
            }
            EXPECT_TRUE(same(read, values)) << written.value_or("(none)");
        }
    }
    EXPECT_EQ(seconds(&Values::until).write(Values{}), std::nullopt);
    Values twelveSeconds;
    // 12050 ms is written as 12.05, with no trailing zero.
    twelveSeconds.ms = 12050;
    EXPECT_EQ(seconds(&Values::ms).write(twelveSeconds), "12.05");
    EXPECT_EQ(scaleOrAuto(&Values::scale).write(Values{}), "auto");
}

TEST(SettingTableTest, TheDemosUsageAndDefaultsAreItsTables) {
    const char* const args[] = {"vurntalvek", "--help"};
    // With only the program name and --help, the outcome's text is the usage, which must list
    // every entry of the demo's table.
    expectUsageLists(settingsTable(), parseCommandLine(2, args).outcome.text);
    expectWrittenDefaultsReadBack(settingsTable(), [](const Settings& settings) {
        return std::make_tuple(settings.musicPath, settings.fixedScale, settings.targetFps,
                               settings.width, settings.height, settings.windowed, settings.loop,
                               settings.startMs);
    });
}

}  // namespace
