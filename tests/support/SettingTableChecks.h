#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "app/Setting.h"

// Fails unless `usage` lists every setting of `table` that a command line
// takes, with its value's name and each line of its help, and no setting
// that only an address takes.
template <typename Target>
void expectUsageLists(const SettingTable<Target>& table, const std::string& usage) {
    for (const Setting<Target>& setting : table) {
        const std::string option = "--" + setting.name;
        if (!setting.isIn(SettingPlace::commandLine)) {
            EXPECT_EQ(usage.find(option + ' '), std::string::npos) << option << " in\n" << usage;
            continue;
        }
        const std::string named = setting.isFlag() ? option : option + ' ' + setting.valueName;
        EXPECT_NE(usage.find(named), std::string::npos) << named << " not in\n" << usage;
        std::istringstream help(helpWithDefault(setting));
        for (std::string line; std::getline(help, line);) {
            EXPECT_NE(usage.find(line), std::string::npos) << line << " not in\n" << usage;
        }
    }
}

// Fails unless the default each setting of `table` writes in the usage reads
// back to that default: what the usage says is what the program plays with.
// `fields` gives what of a Target to compare.
template <typename Target, typename Fields>
void expectWrittenDefaultsReadBack(const SettingTable<Target>& table, Fields fields) {
    for (const Setting<Target>& setting : table) {
        const std::optional<std::string> written =
            setting.value.write ? setting.value.write(Target{}) : std::nullopt;
        if (!written) {
            continue;
        }
        Target target;
        EXPECT_EQ(setting.value.read(*written, target), std::nullopt) << setting.name;
        EXPECT_EQ(fields(target), fields(Target{})) << setting.name << " wrote " << *written;
    }
}
