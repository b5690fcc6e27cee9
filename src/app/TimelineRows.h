#pragma once

#include <vector>

class Demo;
class Part;

// Adds the rows of the presentation's timeline to `demo`, each played by
// the part of its scene: parts[i] plays timeline::scenes[i]. The last row
// ends with the demo's music.
void addTimelineRows(Demo& demo, const std::vector<Part*>& parts);
