/*
 * Turns one Note into audio that is added into a StereoBuffer. renderNote picks a synth function
 * by instrument. That function builds per-note oscillator phases, Noise and Filter state, then
 * hands a lambda to play. play calls the lambda once per sample with the time since note start and
 * mixes the returned Frame in with velocity and equal-power pan. Noise seeds come from seedFor, so
 * a note at the same start and pitch renders identically each time. The returned Span tells the
 * caller which frames were touched.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Dsp.h"

namespace soundtrack {
namespace {

// Filter sweeps are slow next to this many samples, so cutoffs are retuned only this often.
constexpr int retune = 16;

// One stereo sample from a voice, before gain and panning.
struct Frame {
    float left;
    float right;
};

// Runs `voice(t)` for `seconds` from the note's start and adds it, panned, into `out`.
template <typename Voice>
Span play(const Note& note, double seconds, StereoBuffer& out, Voice voice) {
    // first may be negative for a note starting before the buffer.
    const auto first = static_cast<std::int64_t>(std::llround(note.start * sampleRate));
    const auto count = static_cast<std::int64_t>(std::ceil(seconds * sampleRate));
    const auto total = static_cast<std::int64_t>(out.frames());
    const float pan = std::clamp(note.pan, -1.0f, 1.0f);
    // Equal-power pan: pan 0 gives about 0.707 on each side, and pan -1 gives 1 left and 0 right.
    // gainL² + gainR² always equals velocity².
    const float gainL = note.velocity * std::sqrt(0.5f * (1.0f - pan));
    const float gainR = note.velocity * std::sqrt(0.5f * (1.0f + pan));
    for (std::int64_t i = 0; i < count && first + i < total; ++i) {
        // The voice runs even for frames before the buffer start, so its phase and filter state
        // match a full render. The loop stops at the buffer end, so later tail samples are never
        // computed.
        const Frame f = voice(static_cast<double>(i) / sampleRate);
        if (first + i >= 0) {
            out.left[first + i] += f.left * gainL;
            out.right[first + i] += f.right * gainR;
        }
    }
    // Both ends are clamped to [0, total]. Example: first = -100 and count = 50 give begin 0 and
    // end 0, an empty span.
    const std::int64_t begin = std::clamp<std::int64_t>(first, 0, total);
    return {static_cast<std::size_t>(begin),
            static_cast<std::size_t>(std::clamp<std::int64_t>(first + count, begin, total))};
}

// Each note gets its own noise sequence, fixed by where it starts.
std::uint32_t seedFor(const Note& note, std::uint32_t salt) {
    const auto at = static_cast<std::uint32_t>(std::llround(note.start * sampleRate));
    // Unsigned multiplication wraps. The salt separates instruments and channels that share a
    // start and pitch.
    return (at * 2654435761u) ^ (salt * 40503u) ^ static_cast<std::uint32_t>(note.pitch * 977.0f);
}

Span kick(const Note& note, StereoBuffer& out) {
    double phase = 0.0;
    return play(note, 0.5, out, [&](double t) {
        // Pitch starts at 228 Hz (48 + 120 + 60) and falls toward 48 Hz through two exponential
        // drops.
        const double hz = 48.0 + 120.0 * std::exp(-t / 0.025) + 60.0 * std::exp(-t / 0.004);
        phase = advance(phase, hz / sampleRate);
        // tanh soft-clips the sine for a fuller body.
        const float body = std::tanh(1.6f * std::sin(static_cast<float>(2.0 * pi * phase)));
        // A 1 ms linear ramp from zero avoids a click at onset.
        const float s = body * decay(t, 0.22) * std::min(1.0f, static_cast<float>(t / 0.001));
        return Frame{s, s};
    });
}

Span snare(const Note& note, StereoBuffer& out) {
    Noise noise(seedFor(note, 1));
    Filter bright;
    bright.tune(2400.0f, 1.2f);
    double phase = 0.0;
    return play(note, 0.35, out, [&](double t) {
        // The tone glides from 220 Hz down to 180 Hz.
        phase = advance(phase, (180.0 + 40.0 * std::exp(-t / 0.02)) / sampleRate);
        const float tone = std::sin(static_cast<float>(2.0 * pi * phase)) * decay(t, 0.05);
        const Filter::Out n = bright.process(noise.next());
        const float s = 0.55f * tone + 0.9f * (n.band + 0.6f * n.high) * decay(t, 0.11);
        return Frame{s, s};
    });
}

Span hat(const Note& note, double tau, double seconds, StereoBuffer& out) {
    Noise noise(seedFor(note, 2));
    Filter air;
    air.tune(7500.0f, 1.0f);
    return play(note, seconds, out, [&](double t) {
        const float s = air.process(noise.next()).high * decay(t, tau);
        return Frame{s, s};
    });
}

Span crash(const Note& note, StereoBuffer& out) {
    // Separate seeds and slightly different cutoffs per side make the crash wide.
    Noise noiseL(seedFor(note, 3));
    Noise noiseR(seedFor(note, 4));
    Filter airL;
    Filter airR;
    airL.tune(5000.0f, 0.9f);
    airR.tune(5200.0f, 0.9f);
    return play(note, 3.0, out, [&](double t) {
        const float env = decay(t, 0.8) * std::min(1.0f, static_cast<float>(t / 0.002));
        return Frame{airL.process(noiseL.next()).high * env,
                     airR.process(noiseR.next()).high * env};
    });
}

// A noise sweep that rises into the next section and stops dead on the cut.
Span riser(const Note& note, StereoBuffer& out) {
    Noise noiseL(seedFor(note, 5));
    Noise noiseR(seedFor(note, 6));
    Filter bandL;
    Filter bandR;
    int n = 0;
    return play(note, note.length, out, [&](double t) {
        // Because n starts at 0, the filters are tuned before their first process call.
        if (n++ % retune == 0) {
            // The cutoff rises exponentially from 300 Hz to 9000 Hz at note.length. The x²
            // envelope climbs to full there, and play stops at note.length, so the sound ends
            // abruptly.
            const auto hz = static_cast<float>(300.0 * std::pow(30.0, t / note.length));
            bandL.tune(hz, 0.5f);
            bandR.tune(hz * 1.05f, 0.5f);
        }
        const double x = t / note.length;
        const auto env = static_cast<float>(x * x);
        return Frame{bandL.process(noiseL.next()).band * env,
                     bandR.process(noiseR.next()).band * env};
    });
}

Span bass(const Note& note, StereoBuffer& out) {
    // play renders note.length plus the release, so the release tail is included.
    const Adsr env{0.003f, 0.2f, 0.8f, 0.04f};
    const double inc = midiToHz(note.pitch) / sampleRate;
    double phase = 0.0;
    double sub = 0.0;
    Filter tone;
    int n = 0;
    return play(note, note.length + env.release, out, [&](double t) {
        if (n++ % retune == 0) {
            // The cutoff falls from 1650 Hz toward 150 Hz with a 90 ms time constant, giving a
            // plucked attack.
            tone.tune(static_cast<float>(150.0 + 1500.0 * std::exp(-t / 0.09)), 0.7f);
        }
        phase = advance(phase, inc);
        // Half the increment puts a sine one octave below the saw.
        sub = advance(sub, inc * 0.5);
        const float s =
            tone.process(saw(phase, inc)).low + 0.6f * std::sin(static_cast<float>(2.0 * pi * sub));
        const float level = s * env.level(t, note.length);
        return Frame{level, level};
    });
}

// Three detuned saws spread across the stereo field, softened by a slowly moving filter.
Span pad(const Note& note, StereoBuffer& out) {
    const Adsr env{0.35f, 1.0f, 0.85f, 0.7f};
    const double hz = midiToHz(note.pitch);
    // Outer saws are detuned by ±0.48% and start at staggered phases, so the three never line up.
    const double detune[3] = {0.9952, 1.0, 1.0048};
    double phase[3] = {0.0, 0.31, 0.67};
    Filter fl;
    Filter fr;
    int n = 0;
    return play(note, note.length + env.release, out, [&](double t) {
        if (n++ % retune == 0) {
            // The cutoff swings between 600 and 1600 Hz at 0.23 Hz. The right filter sits 10%
            // higher.
            const auto cutoff = static_cast<float>(1100.0 + 500.0 * std::sin(2.0 * pi * 0.23 * t));
            fl.tune(cutoff, 1.1f);
            fr.tune(cutoff * 1.1f, 1.1f);
        }
        float v[3];
        for (int i = 0; i < 3; ++i) {
            const double inc = hz * detune[i] / sampleRate;
            phase[i] = advance(phase[i], inc);
            v[i] = saw(phase[i], inc);
        }
        const float level = env.level(t, note.length);
        // The middle saw goes to both sides at 0.6, and each outer saw goes to one side only.
        return Frame{fl.process(v[0] + 0.6f * v[1]).low * level,
                     fr.process(v[2] + 0.6f * v[1]).low * level};
    });
}

Span lead(const Note& note, StereoBuffer& out) {
    const Adsr env{0.006f, 0.25f, 0.7f, 0.12f};
    const double hz = midiToHz(note.pitch);
    double pa = 0.0;
    double pb = 0.5;
    Filter fa;
    Filter fb;
    int n = 0;
    return play(note, note.length + env.release, out, [&](double t) {
        // Vibrato depth is zero for the first 0.18 s, then ramps to 0.6% at 0.48 s.
        const double depth = std::min(1.0, std::max(0.0, (t - 0.18) / 0.3)) * 0.006;
        const double wobble = 1.0 + depth * std::sin(2.0 * pi * 5.5 * t);
        // The two oscillators are detuned by ±0.3%, and pb starts half a cycle ahead.
        const double ia = hz * 1.003 * wobble / sampleRate;
        const double ib = hz * 0.997 * wobble / sampleRate;
        pa = advance(pa, ia);
        pb = advance(pb, ib);
        if (n++ % retune == 0) {
            // The cutoff falls from 5000 Hz toward 1800 Hz with a 160 ms time constant.
            const auto cutoff = static_cast<float>(1800.0 + 3200.0 * std::exp(-t / 0.16));
            fa.tune(cutoff, 0.9f);
            fb.tune(cutoff, 0.9f);
        }
        const float level = env.level(t, note.length);
        const float a = fa.process(0.6f * saw(pa, ia) + 0.4f * square(pa, ia)).low;
        const float b = fb.process(0.6f * saw(pb, ib) + 0.4f * square(pb, ib)).low;
        // Each side carries mostly one oscillator plus half of the other.
        return Frame{(a + 0.5f * b) * level, (b + 0.5f * a) * level};
    });
}

// Frequency modulation at a non-integer ratio gives the glassy, inharmonic chime.
Span bell(const Note& note, StereoBuffer& out) {
    const double hz = midiToHz(note.pitch);
    double carrier = 0.0;
    double mod = 0.0;
    return play(note, 1.4, out, [&](double t) {
        // The modulator runs at 3.5 times the carrier.
        mod = advance(mod, hz * 3.5 / sampleRate);
        carrier = advance(carrier, hz / sampleRate);
        // The modulation index decays faster (0.25 s) than the amplitude (0.45 s), so the tone
        // mellows as it fades.
        const double index = 2.2 * std::exp(-t / 0.25);
        const auto s =
            static_cast<float>(std::sin(2.0 * pi * carrier + index * std::sin(2.0 * pi * mod)));
        const float level = s * decay(t, 0.45) * std::min(1.0f, static_cast<float>(t / 0.002));
        return Frame{level, level};
    });
}

}  // namespace

Span renderNote(const Note& note, StereoBuffer& out) {
    switch (note.instrument) {
        case Instrument::Kick:
            return kick(note, out);
        case Instrument::Snare:
            return snare(note, out);
        case Instrument::Hat:
            return hat(note, 0.025, 0.12, out);
        case Instrument::OpenHat:
            return hat(note, 0.09, 0.35, out);
        case Instrument::Crash:
            return crash(note, out);
        case Instrument::Riser:
            return riser(note, out);
        case Instrument::Bass:
            return bass(note, out);
        case Instrument::Pad:
            return pad(note, out);
        case Instrument::Lead:
            return lead(note, out);
        case Instrument::Bell:
            return bell(note, out);
    }
    // Reached only if instrument holds a value not listed above; it yields an empty span.
    return {0, 0};
}

}  // namespace soundtrack
