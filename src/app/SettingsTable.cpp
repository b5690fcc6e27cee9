#include "app/SettingsTable.h"

#include "app/SettingReaders.h"

namespace {

constexpr WholeRange targetFpsRange{1, 240};

SettingValue<Settings> windowSize() {
    return {[](const std::string& text, Settings& settings) -> std::optional<std::string> {
                if (!parseSize(text, settings.width, settings.height)) {
                    return sizeWanted();
                }
                return std::nullopt;
            },
            [](const Settings& settings) -> std::optional<std::string> {
                return sizeText(settings.width, settings.height);
            }};
}

}  // namespace

SettingTable<Settings> settingsTable() {
    return {
        {"windowed", "", "play in a window rather than full screen", flag(&Settings::windowed),
         SettingPlace::commandLine},
        {"size", "WxH", "the window's size in pixels, or full screen\nthe mode's", windowSize(),
         SettingPlace::commandLine},
        musicSetting(&Settings::musicPath),
        {"loop", "", "start again from the beginning at the end of the music",
         flag(&Settings::loop)},
        {"scale", "auto|F",
         "draw the scene at F x the window's size, " + scaleRangeText() +
             ",\nor with auto smaller when late, to hold --fps",
         scaleOrAuto(&Settings::fixedScale)},
        {"fps", "N",
         "at most N frames a second, " + rangeText(targetFpsRange) +
             ", never more than\nthe display shows, and the rate auto holds",
         wholeNumber(&Settings::targetFps, targetFpsRange, "frames per second")},
        {"t", "SECONDS", "where the presentation starts", seconds(&Settings::startMs),
         SettingPlace::address},
    };
}
