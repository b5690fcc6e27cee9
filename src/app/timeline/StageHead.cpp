#include "StageHead.h"

#include <cstdio>

namespace timeline {
namespace {

// A GLSL 1.10 float literal of exactly `ms` / 1000: with its point, as that
// dialect wants.
std::string secondsLiteral(std::uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%03u", static_cast<unsigned>(ms / 1000),
                  static_cast<unsigned>(ms % 1000));
    return text;
}

std::string constant(const char* name, std::uint32_t ms) {
    return std::string("const float ") + name + " = " + secondsLiteral(ms) + ";\n";
}

}  // namespace

std::string stageHead(const Scene& scene) {
    return std::string("// scene ") + scene.id + ": the timeline's times in seconds\n" +
           constant("fadeInStart", tunnelFadeIn.startMs) +
           constant("fadeInEnd", tunnelFadeIn.endMs) +
           constant("fadeOutStart", tunnelFadeOut.startMs) +
           constant("fadeOutEnd", tunnelFadeOut.endMs);
}

}  // namespace timeline
