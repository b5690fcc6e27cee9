/*
 * Implements the send effects, each rewriting a StereoBuffer in place with its wet signal. reverb
 * handles the two channels separately through reverbChannel: four parallel damped Comb delays are
 * averaged, then pass through two Allpass stages in series, with different delay lengths for left
 * and right. pingPongDelay feeds a mono sum into the left delay line only and crosses each line's
 * filtered output into the other line's feedback, so echoes alternate sides.
 */
#include "Effects.h"

#include <array>
#include <cmath>
#include <vector>

#include "Dsp.h"

namespace soundtrack {
namespace {

class Comb {
public:
    Comb(int length, float feedback) : line_(length, 0.0f), feedback_(feedback) {}

    float process(float in) {
        const float out = line_[pos_];
        // One-pole lowpass on the feedback path: it keeps 30% of the previous value and takes 70%
        // of the new output, so highs die away faster than lows.
        damped_ = out + 0.3f * (damped_ - out);
        line_[pos_] = in + damped_ * feedback_;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    float feedback_;
    float damped_ = 0.0f;
    std::size_t pos_ = 0;
};

class Allpass {
public:
    explicit Allpass(int length) : line_(length, 0.0f) {}

    float process(float in) {
        const float delayed = line_[pos_];
        const float stored = in + 0.5f * delayed;
        line_[pos_] = stored;
        pos_ = (pos_ + 1) % line_.size();
        return delayed - 0.5f * stored;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
};

void reverbChannel(std::vector<float>& samples, const std::array<int, 4>& combLengths,
                   const std::array<int, 2>& allpassLengths, float decayTime) {
    std::vector<Comb> combs;
    for (int length : combLengths) {
        // Feedback chosen so each comb falls by 60 dB in `decayTime` seconds.
        const auto feedback = static_cast<float>(
            std::pow(10.0, -3.0 * length / (decayTime * static_cast<double>(sampleRate))));
        // Example: length 1433 with decayTime 2.2 gives 10^(-4299/97020), about 0.903 per pass.
        combs.emplace_back(length, feedback);
    }
    Allpass a(allpassLengths[0]);
    Allpass b(allpassLengths[1]);
    for (float& s : samples) {
        float sum = 0.0f;
        for (Comb& c : combs) {
            sum += c.process(s);
        }
        // The 0.25 averages the four combs before the allpasses.
        s = b.process(a.process(sum * 0.25f));
    }
}

}  // namespace

void pingPongDelay(StereoBuffer& buffer, double seconds, float feedback) {
    // At 0.34 s this is 14994 frames. The length must be at least one frame, because the read
    // index wraps modulo it.
    const auto length = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<float> lineL(length, 0.0f);
    std::vector<float> lineR(length, 0.0f);
    float toneL = 0.0f;
    float toneR = 0.0f;
    for (std::size_t i = 0, pos = 0; i < buffer.frames(); ++i) {
        const float echoL = lineL[pos];
        const float echoR = lineR[pos];
        // Each side's feedback is a lowpassed copy of the other side's echo, so every repeat moves
        // across and gets duller.
        toneL += 0.35f * (echoR - toneL);
        toneR += 0.35f * (echoL - toneR);
        // Only the left line takes new input, so the first echo is on the left and the next one is
        // on the right.
        lineL[pos] = 0.5f * (buffer.left[i] + buffer.right[i]) + feedback * toneL;
        lineR[pos] = feedback * toneR;
        buffer.left[i] = echoL;
        buffer.right[i] = echoR;
        pos = (pos + 1) % length;
    }
}

void reverb(StereoBuffer& buffer, float decayTime) {
    reverbChannel(buffer.left, {1433, 1601, 1747, 1867}, {347, 113}, decayTime);
    reverbChannel(buffer.right, {1459, 1637, 1783, 1901}, {367, 127}, decayTime);
}

}  // namespace soundtrack
