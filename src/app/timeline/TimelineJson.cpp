// Prints the presentation's scenes and rows as JSON on stdout, for what reads
// the timeline outside C++ (the page's tests and benchmark):
// {"scenes": [{"id": "tunnel", "name": ..., "source": ..., "laterVisitAheadMs": 0,
//   "looks": [3, ...], "head": ...}, ...], "rows": [{"scene": "tunnel", "startMs": 0}, ...]}
#include <cstdio>
#include <iterator>
#include <string>

#include "StageHead.h"
#include "Timeline.h"

namespace {

// The names and the head hold nothing but printable ASCII and line ends.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
    }
    return out + "\"";
}

void printScene(const timeline::Scene& scene) {
    std::printf(
        "{\"id\": %s, \"name\": %s, \"source\": %s, \"laterVisitAheadMs\": %u, \"looks\": [",
        quoted(scene.id).c_str(), quoted(scene.name).c_str(), quoted(scene.source).c_str(),
        static_cast<unsigned>(scene.laterVisitAheadMs));
    const char* separator = "";
    for (const float seconds : scene.looks) {
        std::printf("%s%g", separator, static_cast<double>(seconds));
        separator = ", ";
    }
    std::printf("], \"head\": %s}", quoted(timeline::stageHead(scene)).c_str());
}

}  // namespace

int main() {
    std::printf("{\"scenes\": [");
    for (std::size_t i = 0; i < std::size(timeline::scenes); ++i) {
        std::printf("%s", i == 0 ? "" : ", ");
        printScene(timeline::scenes[i]);
    }
    std::printf("], \"rows\": [");
    for (std::size_t i = 0; i < std::size(timeline::rows); ++i) {
        const timeline::Row& row = timeline::rows[i];
        std::printf("%s{\"scene\": %s, \"startMs\": %u}", i == 0 ? "" : ", ",
                    quoted(std::string(row.scene)).c_str(), static_cast<unsigned>(row.startMs));
    }
    std::printf("]}\n");
    return 0;
}
