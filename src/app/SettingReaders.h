#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Setting.h"
#include "app/SettingValues.h"

// Readers of the kinds of value the programs share, each into one field of
// its target, so that a setting of the same meaning reads and says the same
// on every program.

// A flag: given, it is on.
template <typename Target>
SettingReader<Target> flag(bool Target::*field) {
    return [field](const std::string&, Target& target) -> std::optional<std::string> {
        target.*field = true;
        return std::nullopt;
    };
}

// A whole number in `range`, of `unit` ("frames per second"), or of nothing said.
template <typename Target, typename Field>
SettingReader<Target> wholeNumber(Field Target::*field, WholeRange range, const std::string& unit) {
    return [field, range, wanted = wholeWanted(range, unit)](
               const std::string& text, Target& target) -> std::optional<std::string> {
        const std::optional<long> value = parseWhole(text, range.least, range.most);
        if (!value) {
            return wanted;
        }
        target.*field = static_cast<Field>(*value);
        return std::nullopt;
    };
}

// A time in seconds, to the millisecond, as milliseconds.
template <typename Target, typename Field>
SettingReader<Target> seconds(Field Target::*field) {
    return [field](const std::string& text, Target& target) {
        std::uint32_t ms = 0;
        const std::optional<std::string> wanted = readSeconds(text, ms);
        if (!wanted) {
            target.*field = ms;
        }
        return wanted;
    };
}

// Any text but an empty one, which is no `wanted` ("a folder of frames").
template <typename Target>
SettingReader<Target> nonEmpty(std::string Target::*field, const std::string& wanted) {
    return [field, wanted](const std::string& text, Target& target) -> std::optional<std::string> {
        if (text.empty()) {
            return wanted;
        }
        target.*field = text;
        return std::nullopt;
    };
}

// A drawing scale, or "auto": unset, chosen from the frame times.
template <typename Target>
SettingReader<Target> scaleOrAuto(std::optional<float> Target::*field) {
    return [field](const std::string& text, Target& target) -> std::optional<std::string> {
        if (!parseScale(text, target.*field)) {
            return scaleWanted(true);
        }
        return std::nullopt;
    };
}

// A drawing scale, never "auto".
template <typename Target>
SettingReader<Target> fixedScale(float Target::*field) {
    return [field](const std::string& text, Target& target) -> std::optional<std::string> {
        std::optional<float> scale;
        if (!parseScale(text, scale) || !scale) {
            return scaleWanted(false);
        }
        target.*field = *scale;
        return std::nullopt;
    };
}

// The music to play, as every program takes it.
template <typename Target>
Setting<Target> musicSetting(std::string Target::*field, const std::string& byDefault) {
    return {"music", "FILE", byDefault, "the music (default: " + byDefault + " here)",
            nonEmpty(field, "an MP3 file")};
}
