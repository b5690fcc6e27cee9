#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Setting.h"
#include "app/SettingValues.h"

// The kinds of value the programs share, each read into and written from
// one field of its target, so that a setting of the same meaning reads and
// says the same on every program.

// A flag: given, it is on.
template <typename Target>
SettingValue<Target> flag(bool Target::*field) {
    return {[field](const std::string&, Target& target) -> std::optional<std::string> {
                target.*field = true;
                return std::nullopt;
            },
            {}};
}

// A whole number in `range`, of `unit` ("frames per second"), or of nothing said.
template <typename Target, typename Field>
SettingValue<Target> wholeNumber(Field Target::*field, WholeRange range, const std::string& unit) {
    return {[field, range, wanted = wholeWanted(range, unit)](
                const std::string& text, Target& target) -> std::optional<std::string> {
                const std::optional<long> value = parseWhole(text, range.least, range.most);
                if (!value) {
                    return wanted;
                }
                target.*field = static_cast<Field>(*value);
                return std::nullopt;
            },
            [field](const Target& target) -> std::optional<std::string> {
                return std::to_string(target.*field);
            }};
}

// A time in seconds, to the millisecond, as milliseconds; unset, none.
template <typename Target, typename Field>
SettingValue<Target> seconds(Field Target::*field) {
    return {[field](const std::string& text, Target& target) {
                std::uint32_t ms = 0;
                const std::optional<std::string> wanted = readSeconds(text, ms);
                if (!wanted) {
                    target.*field = ms;
                }
                return wanted;
            },
            [field](const Target& target) -> std::optional<std::string> {
                const std::optional<std::uint32_t> ms = target.*field;
                return ms ? std::optional(secondsText(*ms)) : std::nullopt;
            }};
}

// Any text but an empty one, which is no `wanted` ("a folder of frames").
template <typename Target>
SettingValue<Target> nonEmpty(std::string Target::*field, const std::string& wanted) {
    return {[field, wanted](const std::string& text, Target& target) -> std::optional<std::string> {
                if (text.empty()) {
                    return wanted;
                }
                target.*field = text;
                return std::nullopt;
            },
            [field](const Target& target) -> std::optional<std::string> {
                const std::string& text = target.*field;
                return text.empty() ? std::nullopt : std::optional(text);
            }};
}

// A drawing scale, or "auto": unset, chosen from the frame times.
template <typename Target>
SettingValue<Target> scaleOrAuto(std::optional<float> Target::*field) {
    return {[field](const std::string& text, Target& target) -> std::optional<std::string> {
                if (!parseScale(text, target.*field)) {
                    return scaleWanted(true);
                }
                return std::nullopt;
            },
            [field](const Target& target) -> std::optional<std::string> {
                const std::optional<float>& scale = target.*field;
                return scale ? scaleText(*scale) : "auto";
            }};
}

// A drawing scale, never "auto".
template <typename Target>
SettingValue<Target> fixedScale(float Target::*field) {
    return {[field](const std::string& text, Target& target) -> std::optional<std::string> {
                std::optional<float> scale;
                if (!parseScale(text, scale) || !scale) {
                    return scaleWanted(false);
                }
                target.*field = *scale;
                return std::nullopt;
            },
            [field](const Target& target) -> std::optional<std::string> {
                return scaleText(target.*field);
            }};
}

// The music to play, as every program takes it.
template <typename Target>
Setting<Target> musicSetting(std::string Target::*field) {
    return {"music", "FILE", "the MP3 file to play", nonEmpty(field, "an MP3 file")};
}
