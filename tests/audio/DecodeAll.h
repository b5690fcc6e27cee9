#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

// The plain full decode of a file, start to end without seeking: what a
// channel must reproduce from any position.
std::vector<std::int16_t> decodeAll(const std::string& path);

}  // namespace audio_test
