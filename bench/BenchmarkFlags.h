#pragma once

// Starts Google Benchmark with the project's defaults, which flags given on
// the command line override: five repetitions of every benchmark, run in a
// random order so that the load of other processes spreads evenly over all of
// them, and only their aggregates reported. False on an unknown flag.
bool initializeBenchmark(int argc, char** argv);
