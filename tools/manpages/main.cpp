// Writes the manual pages of the two programs from their settings' tables,
// so that they say what --help says: vurntalvek-manpages FOLDER.
#include <cstdio>
#include <fstream>
#include <string>

#include "ManPage.h"
#include "app/SettingsTable.h"
#include "app/native/CommandLine.h"
#include "capture/Options.h"

namespace {

bool write(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "vurntalvek-manpages: cannot write %s; check that its folder exists\n",
                     path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vurntalvek-manpages FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written =
        write(folder + "/vurntalvek.1",
              manPage(demoUsage(), manOptions(settingsTable()), VURNTALVEK_VERSION)) &&
        write(folder + "/vurntalvek-capture.1",
              manPage(captureUsage(), manOptions(optionsTable()), VURNTALVEK_VERSION));
    return written ? 0 : 1;
}
