#include "app/SettingsTable.h"

#include "app/SettingReaders.h"

namespace {

constexpr WholeRange targetFpsRange{1, 240};

std::optional<std::string> readWindowSize(const std::string& text, Settings& settings) {
    if (!parseSize(text, settings.width, settings.height)) {
        return sizeWanted();
    }
    return std::nullopt;
}

}  // namespace

SettingTable<Settings> settingsTable() {
    const std::string size = sizeText(Settings::defaultWidth, Settings::defaultHeight);
    const std::string fps = std::to_string(Settings::defaultFps);
    return {
        {"windowed", "", std::nullopt, "play in a window rather than full screen",
         flag(&Settings::windowed), SettingPlace::commandLine},
        {"size", "WxH", size,
         "the window's size, or full screen the mode's, in pixels\n(default " + size + ")",
         readWindowSize, SettingPlace::commandLine},
        musicSetting(&Settings::musicPath, Settings::defaultMusic),
        {"loop", "", std::nullopt, "start again from the beginning at the end of the music",
         flag(&Settings::loop)},
        {"scale", "auto|F", "auto",
         "draw the scene at F x the window's size (" + scaleRangeText() +
             "),\nor smaller when late to hold --fps (auto, the default)",
         scaleOrAuto(&Settings::fixedScale)},
        {"fps", "N", fps,
         "at most N frames a second, and never more than the\ndisplay shows; the rate auto "
         "holds (" +
             rangeText(targetFpsRange) + ", default " + fps + ")",
         wholeNumber(&Settings::targetFps, targetFpsRange, "frames per second")},
        {"t", "SECONDS", "0", "where the presentation starts", seconds(&Settings::startMs),
         SettingPlace::address},
    };
}
