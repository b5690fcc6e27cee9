#include "app/TimelineRows.h"

#include <iterator>

#include "Timeline.h"
#include "app/Demo.h"

void addTimelineRows(Demo& demo, Part& tunnel, Part& lattice) {
    for (std::size_t i = 0; i < std::size(timeline::rows); ++i) {
        const timeline::Row& row = timeline::rows[i];
        Part& part = row.scene == timeline::Scene::tunnel ? tunnel : lattice;
        demo.addEntry(&part, row.startMs, timeline::rowEndMs(i, demo.musicLengthMs()));
    }
}
