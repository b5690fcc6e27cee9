#pragma once

#include <string>
#include <vector>

#include "app/ProgramUsage.h"
#include "app/Setting.h"

// One option as a manual page lists it: "--fps N" and its help, the default
// written as --help writes it.
struct ManOption {
    std::string flag;
    std::string valueName;
    std::string help;
};

// The options of `table` that a command line takes, in its order, then -h,
// --help and --version: what --help lists.
template <typename Target>
std::vector<ManOption> manOptions(const SettingTable<Target>& table) {
    std::vector<ManOption> options;
    for (const Setting<Target>& setting : table) {
        if (setting.isIn(SettingPlace::commandLine)) {
            options.push_back({"--" + setting.name, setting.valueName, helpWithDefault(setting)});
        }
    }
    options.push_back({"-h, --help", "", helpFlagHelp});
    options.push_back({"--version", "", versionFlagHelp});
    return options;
}

// The manual page, section 1, in roff for groff's man macros.
std::string manPage(const ProgramUsage& usage, const std::vector<ManOption>& options,
                    const std::string& version);
