#pragma once

// The plain transcriptions kept in bench/baseline, which the benchmark and the
// stage equivalence test compare the shipped stages (scenes/SceneStage.h) with,
// each under its scene's id in timeline::scenes.
extern const char baselineTalvekSource[];
extern const char baselineVurnSource[];

struct Baseline {
    const char* scene;
    const char* source;
};

inline const Baseline baselines[] = {
    {"tunnel", baselineTalvekSource},
    {"lattice", baselineVurnSource},
};
