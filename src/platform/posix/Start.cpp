/*
 * Copies the arguments and builds a null-terminated array of pointers into those copies; errors go
 * to standard error as the name, a colon and the sentence.
 */
#include <cstdio>

#include "platform/Program.h"

namespace program {

Start::Start(int argc, char** argv) : arguments_(argv, argv + argc) {
    for (std::string& argument : arguments_) {
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

void reportError(const char* name, const std::string& sentence) {
    std::fprintf(stderr, "%s: %s.\n", name, sentence.c_str());
}

const char* windowSystemNeeds() {
    return "an X display with OpenGL 3.3 or newer";
}

}  // namespace program
