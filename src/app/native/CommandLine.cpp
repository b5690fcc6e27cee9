#include "app/native/CommandLine.h"

#include "app/SettingsTable.h"

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CLI::App app("Plays the presentation: two ray-marched scenes in step with the music.",
                 "vurntalvek");
    app.get_formatter()->label("Usage", "usage");
    CommandLine line;
    line.outcome = readSettingArguments(app, settingsTable(), argc, argv, line.settings);
    line.settings.timeBar = true;
    line.settings.requireMusic = true;
    return line;
}
