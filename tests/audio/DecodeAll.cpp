/*
 * Decodes a whole file into interleaved 16-bit samples, 4096 frames per read, until a read yields
 * none; a failed open throws with the path and the error.
 */
#include "DecodeAll.h"

#include <stdexcept>

#include "platform/audio/Decoder.h"

namespace audio_test {

std::vector<std::int16_t> decodeAll(const std::string& path) {
    std::string error;
    const auto decoder = audio::Decoder::open(path.c_str(), error);
    if (decoder == nullptr) {
        throw std::runtime_error(path + ": " + error);
    }
    const auto channels = static_cast<std::size_t>(decoder->channels());
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> block(4096 * channels);
    while (const std::size_t frames = decoder->read(block.data(), 4096)) {
        // Only frames times channels samples are fresh, so a short last block adds no stale
        // samples.
        samples.insert(samples.end(), block.begin(), block.begin() + frames * channels);
    }
    return samples;
}

}  // namespace audio_test
