#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SettingText.h"

// Reads a setting's text into its target, or says what it wants instead, as
// "a whole number from 1 to 4".
template <typename Target>
using SettingReader =
    std::function<std::optional<std::string>(const std::string& text, Target& target)>;

// Where a program takes a setting: on its command line, in a page's address, or both.
enum class SettingPlace { everywhere, commandLine, address };

// One setting of a program, as every reader of it takes it. A table of them is
// all a program says of its settings: the command line and the page's address
// are built from it, their usage and their defaults too.
template <typename Target>
struct Setting {
    // "fps": --fps on a command line, fps= in an address.
    std::string name;
    // The value's name in the usage ("N"); empty for a flag, which takes no value.
    std::string valueName;
    // Read before what is given; none leaves the target as it was.
    std::optional<std::string> byDefault;
    // The usage's line(s), its limits and default among them.
    std::string help;
    SettingReader<Target> read;
    SettingPlace place = SettingPlace::everywhere;

    bool isFlag() const { return valueName.empty(); }
    bool isIn(SettingPlace where) const {
        return place == SettingPlace::everywhere || place == where;
    }
};

template <typename Target>
using SettingTable = std::vector<Setting<Target>>;

// Reads `text` as `setting`, first as whole text; or returns what is wrong,
// the setting named as the place names it ("--fps", "fps").
template <typename Target>
std::optional<std::string> readSetting(const Setting<Target>& setting, const std::string& named,
                                       const std::string& text, Target& target) {
    if (!isWholeText(text)) {
        return wantsInstead(named, wholeTextWanted, text);
    }
    if (const std::optional<std::string> wanted = setting.read(text, target)) {
        return wantsInstead(named, *wanted, text);
    }
    return std::nullopt;
}

// The defaults of the settings taken in `where` (the table's tests read each).
template <typename Target>
void readDefaults(const SettingTable<Target>& table, SettingPlace where, Target& target) {
    for (const Setting<Target>& setting : table) {
        if (setting.isIn(where) && setting.byDefault) {
            setting.read(*setting.byDefault, target);
        }
    }
}
