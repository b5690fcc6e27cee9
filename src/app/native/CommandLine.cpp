/*
 * Builds the native demo's command line: demoUsage gives the help text's name, summary and footer,
 * and parseCommandLine hands them to a CLI11 app that reads the options listed by settingsTable
 * into Settings.
 */
#include "app/native/CommandLine.h"

#include "app/SettingsTable.h"

ProgramUsage demoUsage() {
    return {"vurntalvek", "Plays the presentation: two ray-marched scenes in step with the music.",
            std::nullopt, "",
            "Keys while it plays: Space pauses and resumes, Left and Right go 5 s back\n"
            "and on, Home starts over, f switches full screen, Esc ends. A click goes to\n"
            "that share of the music across the window. It ends when the music ends,\n"
            "with status 0; 2 means a bad option, 1 that it could not play."};
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    const ProgramUsage usage = demoUsage();
    CLI::App app(usage.summary, usage.name);
    app.get_formatter()->label("Usage", "usage");
    app.footer(usage.footer);
    CommandLine line;
    line.outcome = readSettingArguments(app, settingsTable(), argc, argv, line.settings);
    // The time bar and the need for music are set after the options are read, so no option can
    // turn either of them off.
    line.settings.timeBar = true;
    line.settings.requireMusic = true;
    return line;
}
