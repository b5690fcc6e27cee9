#pragma once

#include <cstdint>

class Part;

// One row of the schedule: `part` is current from `start` until the demo time
// reaches `end` (milliseconds). The part is not owned.
struct ScheduleEntry {
    Part* part;
    std::uint32_t start;
    std::uint32_t end;
};
