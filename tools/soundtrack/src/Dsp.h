#pragma once

#include <cstdint>

// Building blocks shared by every instrument: oscillators, noise, a filter, envelopes.
namespace soundtrack {

constexpr int sampleRate = 44100;
constexpr double pi = 3.14159265358979323846;

float midiToHz(float note);

// Band-limited saw and square from a phase in [0, 1) advancing by `inc` per sample;
// the corrections keep the bright lead and pads from aliasing into hiss.
float saw(double phase, double inc);
float square(double phase, double inc);

// Advances a phase in cycles and wraps it into [0, 1).
double advance(double phase, double inc);

// White noise in [-1, 1) from a seeded generator, so every render is identical.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    float next();

private:
    std::uint32_t state_;
};

// Two-pole state-variable filter (trapezoidal form): stable under fast cutoff sweeps.
class Filter {
public:
    struct Out {
        float low;
        float band;
        float high;
    };

    // `damping` is 1/Q: 2 is soft, below 0.3 it rings.
    void tune(float cutoffHz, float damping);
    Out process(float in);

private:
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 2.0f;
    float s1_ = 0.0f, s2_ = 0.0f;
};

// Attack-decay-sustain-release level at time `t` after note-on for a note held `gate` s.
struct Adsr {
    float attack;
    float decay;
    float sustain;
    float release;

    float level(double t, double gate) const;
};

float decay(double t, double tau);

}  // namespace soundtrack
