#pragma once

class Demo;
class Part;

// Adds the rows of the presentation's timeline to `demo`, the tunnel's and
// the lattice's in turn; the last row ends with the demo's music.
void addTimelineRows(Demo& demo, Part& tunnel, Part& lattice);
