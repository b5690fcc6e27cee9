/*
 * Builds the Demo from the settings and, only if it reports no failure, one ScenePart per timeline
 * scene, handed to addTimelineRows.
 */
#include "app/Presentation.h"

#include "app/TimelineRows.h"
#include "render/Renderer.h"

Presentation::Presentation(const Settings& settings) : demo_(settings) {
    if (!demo_.failure()) {
        std::vector<Part*> parts;
        for (const timeline::Scene& scene : timeline::scenes) {
            scenes_.push_back(std::make_unique<ScenePart>(scene, demo_.renderer()->windowBringsUp));
            parts.push_back(scenes_.back().get());
        }
        addTimelineRows(demo_, parts);
    }
}

Presentation::~Presentation() {
    // Both are emptied in the body, so that the scenes go while the Demo still exists.
    demo_.clear();
    scenes_.clear();
}
