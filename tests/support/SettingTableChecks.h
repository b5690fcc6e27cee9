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
        std::istringstream help(setting.help);
        for (std::string line; std::getline(help, line);) {
            EXPECT_NE(usage.find(line), std::string::npos) << line << " not in\n" << usage;
        }
    }
}

// Fails unless each default of `table` reads, and leaves a `Target` as it
// starts: what a program builds by hand plays as the table says. `fields`
// gives what of a Target to compare.
template <typename Target, typename Fields>
void expectDefaultsOfTheStruct(const SettingTable<Target>& table, Fields fields) {
    for (const Setting<Target>& setting : table) {
        if (!setting.byDefault) {
            continue;
        }
        Target target;
        EXPECT_EQ(setting.read(*setting.byDefault, target), std::nullopt) << setting.name;
        EXPECT_EQ(fields(target), fields(Target{})) << setting.name;
    }
}
