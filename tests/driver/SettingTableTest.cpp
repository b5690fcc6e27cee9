#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "SettingTableChecks.h"
#include "app/AddressSettings.h"
#include "app/Arguments.h"
#include "app/native/CommandLine.h"
#include "app/SettingReaders.h"
#include "app/SettingsTable.h"

namespace {

// A program of a made-up setting of each kind, whose own defaults are not its
// table's: what a reader leaves comes from the table.
struct Probe {
    int speed = -1;
    std::string name = "unset";
    std::uint32_t startMs = 99;
    bool quiet = false;
};

std::tuple<int, std::string, std::uint32_t, bool> fieldsOf(const Probe& probe) {
    return {probe.speed, probe.name, probe.startMs, probe.quiet};
}

SettingTable<Probe> probeTable() {
    return {
        {"speed", "N", "7", "how fast, 1 to 9\n(default 7)",
         wholeNumber(&Probe::speed, {1, 9}, "")},
        {"name", "TEXT", "anon", "what to call it", nonEmpty(&Probe::name, "a name"),
         SettingPlace::commandLine},
        {"at", "SECONDS", "2.5", "where it starts", seconds(&Probe::startMs),
         SettingPlace::address},
        {"quiet", "", std::nullopt, "say nothing", flag(&Probe::quiet)},
    };
}

ArgumentsOutcome readProbe(std::vector<const char*> args, Probe& probe) {
    args.insert(args.begin(), "probe");
    CLI::App app("Probes.", "probe");
    return readSettingArguments(app, probeTable(), static_cast<int>(args.size()), args.data(),
                                probe);
}

TEST(SettingTableTest, OneEntryMakesTheUsageTheDefaultsAndBothReaders) {
    Probe unread;
    const ArgumentsOutcome help = readProbe({"--help"}, unread);
    ASSERT_EQ(help.kind, ArgumentsOutcome::Kind::help);
    expectUsageLists(probeTable(), help.text);

    Probe fromCommandLine;
    ASSERT_EQ(readProbe({}, fromCommandLine).kind, ArgumentsOutcome::Kind::parsed);
    EXPECT_EQ(fieldsOf(fromCommandLine), std::make_tuple(7, "anon", 99u, false));
    Probe fromAddress;
    ASSERT_EQ(readAddress("", probeTable(), fromAddress), std::nullopt);
    EXPECT_EQ(fieldsOf(fromAddress), std::make_tuple(7, "unset", 2500u, false));

    Probe given;
    const ArgumentsOutcome read = readProbe({"--speed", "3", "--quiet", "--name", "x"}, given);
    ASSERT_EQ(read.kind, ArgumentsOutcome::Kind::parsed) << read.text;
    EXPECT_EQ(fieldsOf(given), std::make_tuple(3, "x", 99u, true));
    // name= is not the address's: left to whoever put it there.
    Probe addressed;
    ASSERT_EQ(readAddress("speed=3&quiet&name=x&at=1", probeTable(), addressed), std::nullopt);
    EXPECT_EQ(fieldsOf(addressed), std::make_tuple(3, "unset", 1000u, true));

    Probe bad;
    EXPECT_EQ(readProbe({"--speed", "10"}, bad).text,
              "--speed wants a whole number from 1 to 9, not \"10\"");
    EXPECT_EQ(readAddress("speed=10", probeTable(), bad),
              "speed wants a whole number from 1 to 9, not \"10\"");
}

TEST(SettingTableTest, TheDemosUsageAndDefaultsAreItsTables) {
    const char* const args[] = {"vurntalvek", "--help"};
    expectUsageLists(settingsTable(), parseCommandLine(2, args).outcome.text);
    expectDefaultsOfTheStruct(settingsTable(), [](const Settings& settings) {
        return std::make_tuple(settings.musicPath, settings.fixedScale, settings.targetFps,
                               settings.width, settings.height, settings.windowed, settings.loop,
                               settings.startMs);
    });
}

}  // namespace
