/*
 * Builds the finished stereo mix from a Score. Each note gets a Route: a dry bus, a gain folded
 * into its velocity, and echo and reverb send amounts. Notes without sends render straight into
 * their bus. Others render once into a scratch buffer, which is copied to the bus and sends over
 * the returned Span and then cleared. Next, the echo send runs through the delay, part of it joins
 * the room send, and reverb runs. The final loop sums the buses, pumps pads, low and reverb
 * against kicks, applies masterGain, and scales the peak to mixPeak.
 */
#include "Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Dsp.h"
#include "Effects.h"
#include "Instruments.h"

namespace soundtrack {
namespace {

// BusCount is the number of buses and sizes the bus vector.
enum Bus { Drums, Low, Pads, Tune, BusCount };

struct Route {
    Bus bus;
    float gain;
    float echo;  // send to the delay
    float room;  // send to the reverb
};

Route routeFor(Instrument instrument) {
    switch (instrument) {
        case Instrument::Kick:
            return {Drums, 1.0f, 0.0f, 0.0f};
        case Instrument::Snare:
            return {Drums, 0.6f, 0.0f, 0.25f};
        case Instrument::Hat:
        case Instrument::OpenHat:
            return {Drums, 0.35f, 0.0f, 0.0f};
        case Instrument::Crash:
            return {Drums, 0.4f, 0.0f, 0.15f};
        case Instrument::Riser:
            return {Pads, 0.5f, 0.0f, 0.3f};
        case Instrument::Bass:
            return {Low, 0.55f, 0.0f, 0.0f};
        case Instrument::Pad:
            return {Pads, 0.5f, 0.0f, 0.4f};
        case Instrument::Lead:
            return {Tune, 1.1f, 0.3f, 0.3f};
        case Instrument::Bell:
            return {Tune, 0.8f, 0.35f, 0.35f};
    }
    // Only reached for an instrument value not listed above; the zero gain silences it.
    return {Drums, 0.0f, 0.0f, 0.0f};
}

// Gain that dips after every kick and recovers, so pads and bass breathe with the beat.
std::vector<float> pump(const Score& score, std::size_t frames, float depth) {
    std::vector<float> gain(frames, 1.0f);
    for (const Note& n : score.notes) {
        if (n.instrument != Instrument::Kick) {
            continue;
        }
        const auto first = static_cast<std::size_t>(std::llround(n.start * sampleRate));
        // A quarter second, 11025 frames, per kick.
        const std::size_t span = sampleRate / 4;
        for (std::size_t i = 0; i < span && first + i < frames; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // The dip ramps in over 4 ms and then decays with an 80 ms time constant. With depth
            // 0.8 at 4 ms, dip = 0.8·e^-0.05 ≈ 0.761, so gain ≈ 0.239.
            const float dip =
                depth * decay(t, 0.08) * std::min(1.0f, static_cast<float>(t / 0.004));
            // std::min keeps the deepest dip where two kicks overlap.
            gain[first + i] = std::min(gain[first + i], 1.0f - dip);
        }
    }
    return gain;
}

float masterGain(const Score& score, double t) {
    float g = 1.0f;
    // A zero fadeInEnd disables the fade-in.
    if (score.fadeInEnd > 0.0 && t < score.fadeInEnd) {
        const double x = t / score.fadeInEnd;
        g *= static_cast<float>(x * x);
    }
    // This check comes before the fade-out. It also means fadeStart == fadeEnd can never reach the
    // division below.
    if (t >= score.fadeEnd) {
        return 0.0f;
    }
    if (t > score.fadeStart) {
        // x runs from 1 at fadeStart to 0 at fadeEnd, and squaring makes the fade-out quadratic.
        const double x = (score.fadeEnd - t) / (score.fadeEnd - score.fadeStart);
        g *= static_cast<float>(x * x);
    }
    return g;
}

void addInto(StereoBuffer& to, const StereoBuffer& from, float gain, Span span) {
    for (std::size_t i = span.begin; i < span.end; ++i) {
        to.left[i] += from.left[i] * gain;
        to.right[i] += from.right[i] * gain;
    }
}

}  // namespace

StereoBuffer mix(const Score& score) {
    const auto frames = static_cast<std::size_t>(std::llround(score.length * sampleRate));
    std::vector<StereoBuffer> buses(BusCount, StereoBuffer(frames));
    StereoBuffer echo(frames);
    StereoBuffer room(frames);
    StereoBuffer voice(frames);
    for (const Note& n : score.notes) {
        const Route r = routeFor(n.instrument);
        Note scaled = n;
        scaled.velocity *= r.gain;
        // Notes with no sends skip the scratch buffer.
        if (r.echo == 0.0f && r.room == 0.0f) {
            renderNote(scaled, buses[r.bus]);
            continue;
        }
        // Render once, then spread to the dry bus and the sends.
        const Span span = renderNote(scaled, voice);
        addInto(buses[r.bus], voice, 1.0f, span);
        addInto(echo, voice, r.echo, span);
        addInto(room, voice, r.room, span);
        // renderNote adds into voice, so the touched frames must be zeroed before the next note.
        // Only the span needs clearing, since nothing outside it was written.
        std::fill(voice.left.begin() + span.begin, voice.left.begin() + span.end, 0.0f);
        std::fill(voice.right.begin() + span.begin, voice.right.begin() + span.end, 0.0f);
    }
    pingPongDelay(echo, 0.34, 0.45f);
    // This order sends echoes into the reverb, but the reverb never reaches the delay.
    addInto(room, echo, 0.3f, {0, frames});
    reverb(room, 2.2f);

    const std::vector<float> padPump = pump(score, frames, 0.6f);
    const std::vector<float> lowPump = pump(score, frames, 0.8f);
    StereoBuffer out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float g = masterGain(score, static_cast<double>(i) / sampleRate);
        const float padL = buses[Pads].left[i] * padPump[i];
        const float padR = buses[Pads].right[i] * padPump[i];
        const float lowL = buses[Low].left[i] * lowPump[i];
        const float lowR = buses[Low].right[i] * lowPump[i];
        // The reverb return shares the pad pump, so the room ducks with the kick too.
        out.left[i] = g * (buses[Drums].left[i] + lowL + padL + buses[Tune].left[i] +
                           0.6f * echo.left[i] + room.left[i] * padPump[i]);
        out.right[i] = g * (buses[Drums].right[i] + lowR + padR + buses[Tune].right[i] +
                            0.6f * echo.right[i] + room.right[i] * padPump[i]);
    }
    float peak = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
    }
    // A silent mix stays zero. Otherwise, for example, a peak of 1.7 scales everything by 0.5.
    if (peak > 0.0f) {
        const float gain = mixPeak / peak;
        for (std::size_t i = 0; i < frames; ++i) {
            out.left[i] *= gain;
            out.right[i] *= gain;
        }
    }
    return out;
}

}  // namespace soundtrack
