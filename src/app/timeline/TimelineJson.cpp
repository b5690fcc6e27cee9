// Prints the presentation's rows as JSON on stdout, for what reads the
// timeline outside C++ (the page's benchmark):
// {"rows": [{"scene": "tunnel", "startMs": 0}, ...]}
#include <cstdio>
#include <iterator>

#include "Timeline.h"

namespace {

const char* sceneName(timeline::Scene scene) {
    switch (scene) {
        case timeline::Scene::tunnel:
            return "tunnel";
        case timeline::Scene::lattice:
            return "lattice";
    }
    return "";
}

}  // namespace

int main() {
    std::printf("{\"rows\": [");
    for (std::size_t i = 0; i < std::size(timeline::rows); ++i) {
        const timeline::Row& row = timeline::rows[i];
        std::printf("%s{\"scene\": \"%s\", \"startMs\": %u}", i == 0 ? "" : ", ",
                    sceneName(row.scene), static_cast<unsigned>(row.startMs));
    }
    std::printf("]}\n");
    return 0;
}
