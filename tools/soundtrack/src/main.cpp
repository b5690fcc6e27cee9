/*
 * Parses the command line, composes either a loop of the requested length or the full piece, mixes
 * it and writes the result as MP3.
 */
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Mixer.h"
#include "Mp3Writer.h"
#include "Score.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = soundtrack::parseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "vurntalvek-soundtrack: %s\n", error.c_str());
        // Exit status 2 marks a bad command line and 1 a failed write; the tool tests expect
        // exactly these codes.
        return 2;
    }
    const soundtrack::Score score =
        options->seconds ? soundtrack::composeLoop(*options->seconds) : soundtrack::composePiece();
    if (!soundtrack::writeMp3(options->output, soundtrack::mix(score), error)) {
        std::fprintf(stderr,
                     "vurntalvek-soundtrack: %s; check that the folder exists and is writable\n",
                     error.c_str());
        return 1;
    }
    return 0;
}
