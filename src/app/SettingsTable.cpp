/*
 * Builds the demo's single table of settings. Each row pairs a name, usage text and reader and
 * writer with where the setting applies, and the rows' order is the usage's order. Two values need
 * logic beyond the shared readers: the window size, which sets two fields, and the rate, which
 * also turns on the cap.
 */
#include "app/SettingsTable.h"

#include "app/SettingReaders.h"

namespace {

constexpr WholeRange targetFpsRange{1, 240};

SettingValue<Settings> windowSize() {
    return {[](const std::string& text, Settings& settings) -> std::optional<std::string> {
                // parseSize writes width and height straight into the settings, and only on
                // success, so a bad size leaves the earlier values.
                if (!parseSize(text, settings.width, settings.height)) {
                    return sizeWanted();
                }
                return std::nullopt;
            },
            [](const Settings& settings) -> std::optional<std::string> {
                return sizeText(settings.width, settings.height);
            }};
}

// The rate auto holds; asked for, also the most frames a second the loop draws.
SettingValue<Settings> framesPerSecond() {
    SettingValue<Settings> value =
        wholeNumber(&Settings::targetFps, targetFpsRange, "frames per second");
    // The shared reader is wrapped so that a valid --fps also sets capAtTargetFps, while a
    // rejected one clears it. The writer is kept, so the usage still shows the default of 30.
    return {[read = value.read](const std::string& text, Settings& settings) {
                std::optional<std::string> wanted = read(text, settings);
                settings.capAtTargetFps = !wanted;
                return wanted;
            },
            value.write};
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
         "the rate auto holds, " + rangeText(targetFpsRange) +
             "; given, also the most\nframes a second (never more than the display shows)",
         framesPerSecond()},
        {"t", "SECONDS", "where the presentation starts", seconds(&Settings::startMs),
         SettingPlace::address},
    };
}
