/*
 * Registers each timeline row with the demo, playing its scene's part until an end computed from
 * the music's length. parts.at throws if a scene's index has no part.
 */
#include "app/TimelineRows.h"

#include <iterator>

#include "Timeline.h"
#include "app/Demo.h"

void addTimelineRows(Demo& demo, const std::vector<Part*>& parts) {
    for (std::size_t i = 0; i < std::size(timeline::rows); ++i) {
        const timeline::Row& row = timeline::rows[i];
        demo.addEntry(parts.at(timeline::sceneIndex(row.scene)), row.startMs,
                      timeline::rowEndMs(i, demo.musicLengthMs()));
    }
}
