/*
 * Decodes an MP3 with libmpg123 into interleaved 32-bit float samples, then measures them.
 * decodeMp3 fills a Decoded value and stops at the first failure, recording why in its error
 * field. rms and peak then read the samples, treating both channels alike.
 */
#include "Decoded.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Closes and frees an mpg123 handle when its owning pointer goes out of scope, on every return
// path.
struct HandleClose {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

}  // namespace

double Decoded::rms(double from, double to) const {
    // Seconds become frame indices, clamped to the decoded length, then are scaled by the channel
    // count into sample indices; e.g. 1.0 s at 44100 Hz stereo starts at sample 88200.
    const auto begin = std::min(frames(), static_cast<std::size_t>(from * rate)) * channels;
    const auto end = std::min(frames(), static_cast<std::size_t>(to * rate)) * channels;
    // An empty or inverted range, or one lying wholly past the end, gives 0 rather than dividing
    // by zero.
    if (end <= begin) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        // Squares are summed in double so the total keeps its precision over long ranges.
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

double Decoded::peak() const {
    float top = 0.0f;
    for (float s : samples) {
        top = std::max(top, std::fabs(s));
    }
    return top;
}

Decoded decodeMp3(const std::string& path) {
    Decoded out;
    mpg123_init();
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleClose> h(mpg123_new(nullptr, &err));
    if (!h) {
        out.error = "mpg123_new failed";
        return out;
    }
    // Gapless mode trims the encoder's delay and padding, and forced float output lets the bytes
    // be read directly as floats.
    mpg123_param(h.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) {
        out.error = std::string("cannot open: ") + mpg123_strerror(h.get());
        return out;
    }
    int encoding = 0;
    if (mpg123_getformat(h.get(), &out.rate, &out.channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_FLOAT_32) {
        out.error = "no float format";
        return out;
    }
    std::vector<unsigned char> chunk(65536);
    for (;;) {
        size_t got = 0;
        const int rc = mpg123_read(h.get(), chunk.data(), chunk.size(), &got);
        // got counts bytes, so it is divided by the float size; the last chunk is kept before the
        // DONE check can end the loop.
        const auto* f = reinterpret_cast<const float*>(chunk.data());
        out.samples.insert(out.samples.end(), f, f + got / sizeof(float));
        if (rc == MPG123_DONE) {
            break;
        }
        // NEW_FORMAT lets reading continue; any other code ends the loop with an error while
        // keeping the samples already read.
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            out.error = std::string("decoding failed: ") + mpg123_strerror(h.get());
            break;
        }
    }
    return out;
}
