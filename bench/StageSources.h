#pragma once

// The fragment stages the benchmark compares: the shipped ones (compiled into
// the scenes library) and the plain transcriptions kept in bench/baseline.
extern const char talvekFragmentSource[];
extern const char vurnFragmentSource[];
extern const char baselineTalvekSource[];
extern const char baselineVurnSource[];
