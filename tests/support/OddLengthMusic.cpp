/*
 * Runs the soundtrack tool with --seconds and a path in the folder, naming the file after the
 * seconds so each length gets its own file.
 */
#include "OddLengthMusic.h"

#include <stdexcept>

#include "RunProgram.h"

std::string makeOddLengthMusic(const TempFolder& dir, const std::string& tool,
                               const OddLength& length) {
    const std::string path = dir.file(std::string("music-") + length.seconds + ".mp3");
    // The tool gets a minute before runProgram stops it and throws.
    const ProgramResult made =
        runProgram({tool, "--seconds", length.seconds, path}, std::chrono::seconds(60));
    if (made.status != 0) {
        throw std::runtime_error(tool + " failed with status " + std::to_string(made.status) +
                                 ": " + made.err);
    }
    return path;
}
