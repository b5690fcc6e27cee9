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

// The target's value as the setting writes it, which reads back to the same
// value; none when it has no value to write (unset, or a flag).
template <typename Target>
using SettingWriter = std::function<std::optional<std::string>(const Target& target)>;

// A kind of value, read and written the same way on every program (SettingReaders.h).
template <typename Target>
struct SettingValue {
    SettingReader<Target> read;
    SettingWriter<Target> write;
};

// Where a program takes a setting: on its command line, in a page's address, or both.
enum class SettingPlace { everywhere, commandLine, address };

// One setting of a program, as every reader of it takes it. A table of them is
// all a program says of its settings: the command line, the page's address
// and the manual pages are built from it, with their usage. The defaults are
// the Target's own, as it is made: the usage writes them from one.
template <typename Target>
struct Setting {
    // "fps": --fps on a command line, fps= in an address.
    std::string name;
    // The value's name in the usage: N for a whole number, F or SECONDS for
    // one that may have decimals; empty for a flag, which takes no value.
    std::string valueName;
    // The usage's line(s) and the value's limits, without the default.
    std::string help;
    SettingValue<Target> value;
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
    if (const std::optional<std::string> wanted = setting.value.read(text, target)) {
        return wantsInstead(named, *wanted, text);
    }
    return std::nullopt;
}

// The setting's help with its default, the value of a Target as it is made:
// "... (default 30)", or the help alone when it has none to write.
template <typename Target>
std::string helpWithDefault(const Setting<Target>& setting) {
    const std::optional<std::string> byDefault =
        setting.value.write ? setting.value.write(Target{}) : std::nullopt;
    return byDefault ? setting.help + " (default " + *byDefault + ")" : setting.help;
}
