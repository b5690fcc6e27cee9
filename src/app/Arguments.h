#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/ProgramUsage.h"
#include "app/Setting.h"

// What a command line came to once read into a program's options.
struct ArgumentsOutcome {
    enum class Kind { parsed, help, version, bad };
    Kind kind = Kind::parsed;
    // For help, the usage; for bad, one sentence saying what is wrong.
    std::string text;
};

// Reads argv into the options of `app`, whose positional argument, if any, is
// `positional`. -h and --help ask for the usage, --version for the version;
// no flag takes a value ("--loop=1" is refused). CLI11's complaints become
// sentences in the program's own words.
ArgumentsOutcome readArguments(CLI::App& app, int argc, const char* const* argv,
                               std::optional<Positional> positional = std::nullopt);

// Reads argv by the settings of `table` that a command line takes, added to
// `app` as --NAME options (flags, or with a value named as the table says)
// beside whatever `app` has already, such as `positional`. On a parsed command
// line, `target` holds what it held, the values given read into it; a bad
// value is said as readSetting says it.
template <typename Target>
ArgumentsOutcome readSettingArguments(CLI::App& app, const SettingTable<Target>& table, int argc,
                                      const char* const* argv, Target& target,
                                      std::optional<Positional> positional = std::nullopt) {
    std::vector<std::string> texts(table.size());
    std::vector<const CLI::Option*> given(table.size(), nullptr);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Setting<Target>& setting = table[i];
        if (!setting.isIn(SettingPlace::commandLine)) {
            continue;
        }
        const std::string name = "--" + setting.name;
        CLI::Option* option = setting.isFlag()
                                  ? app.add_flag(name)
                                  : app.add_option(name, texts[i])->type_name(setting.valueName);
        given[i] = option->description(helpWithDefault(setting));
    }
    for (CLI::Option* option : app.get_options()) {
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    const ArgumentsOutcome outcome = readArguments(app, argc, argv, positional);
    if (outcome.kind != ArgumentsOutcome::Kind::parsed) {
        return outcome;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (given[i] == nullptr || given[i]->count() == 0) {
            continue;
        }
        if (const std::optional<std::string> wrong =
                readSetting(table[i], "--" + table[i].name, texts[i], target)) {
            return {ArgumentsOutcome::Kind::bad, *wrong};
        }
    }
    return outcome;
}
