/*
 * Building blocks for synthesis. The saw and square oscillators are driven by a phase in [0, 1)
 * that advance() wraps, and they smooth their jumps over one phase increment. Noise is an xorshift
 * source. Filter is a state-variable filter: tune() sets the coefficients that process() uses, and
 * its two state values carry over between samples. Adsr and decay give envelope levels computed
 * directly from time.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundtrack {

float midiToHz(float note) {
    // Note 69 gives 440 Hz; note 81, one octave up, gives 880 Hz.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

namespace {

// Smooths the step of a naive waveform across the sample where it jumps.
double stepCorrection(double t, double inc) {
    // At t = 0 this gives -1, and as t nears 1 it nears +1; together these cancel the saw's jump
    // of 2, so the saw passes through 0 at the wrap.
    if (t < inc) {
        const double x = t / inc;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - inc) {
        const double x = (t - 1.0) / inc;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

float saw(double phase, double inc) {
    return static_cast<float>(2.0 * phase - 1.0 - stepCorrection(phase, inc));
}

float square(double phase, double inc) {
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    // The square's second jump comes half a period later, so the correction is applied again at
    // the phase shifted by 0.5, with the opposite sign.
    double half = phase + 0.5;
    if (half >= 1.0) {
        half -= 1.0;
    }
    return static_cast<float>(naive + stepCorrection(phase, inc) - stepCorrection(half, inc));
}

double advance(double phase, double inc) {
    phase += inc;
    // Subtracting the floor keeps the phase in [0, 1) even when inc exceeds 1.
    return phase - std::floor(phase);
}

// Xorshift stays at zero forever once its state is zero, so a zero seed is replaced by a fixed
// nonzero one.
Noise::Noise(std::uint32_t seed) : state_(seed == 0 ? 0x6d2b79f5u : seed) {}

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits of the state, scaled by 2/2^24, give values from -1 up to just under 1.
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void Filter::tune(float cutoffHz, float damping) {
    // Clamping the cutoff to at most 0.45 of the sample rate keeps the tan argument below pi/2.
    const float limited = std::clamp(cutoffHz, 20.0f, 0.45f * sampleRate);
    const float g = static_cast<float>(std::tan(pi * limited / sampleRate));
    k_ = damping;
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Filter::Out Filter::process(float in) {
    const float v3 = in - s2_;
    const float v1 = a1_ * s1_ + a2_ * v3;
    const float v2 = s2_ + a2_ * s1_ + a3_ * v3;
    s1_ = 2.0f * v1 - s1_;
    s2_ = 2.0f * v2 - s2_;
    return {v2, v1, in - k_ * v1 - v2};
}

float Adsr::level(double t, double gate) const {
    auto held = [this](double u) -> double {
        if (u < attack) {
            return u / attack;
        }
        const double d = (u - attack) / decay;
        // After the attack the level falls from 1 toward sustain and has covered about 95% of the
        // gap after one decay time, since e^-3 is about 0.05.
        return sustain + (1.0 - sustain) * std::exp(-d * 3.0);
    };
    if (t < 0.0) {
        return 0.0f;
    }
    if (t < gate) {
        return static_cast<float>(held(t));
    }
    // Once the gate closes, the level falls from its value at the gate along (1 - r)² and reaches
    // 0 after release seconds.
    const double r = (t - gate) / release;
    return r >= 1.0 ? 0.0f : static_cast<float>(held(gate) * (1.0 - r) * (1.0 - r));
}

float decay(double t, double tau) {
    return static_cast<float>(std::exp(-t / tau));
}

}  // namespace soundtrack
