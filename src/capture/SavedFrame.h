#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads frame `index` of a PNG capture in `folder` back as the renderer gave
// it: width x height RGBA bytes, bottom row first, alpha opaque. False, with
// `error` set to a short sentence, when it is missing, of another size or
// cannot be read.
bool readSavedFrame(const std::string& folder, std::uint64_t index, int width, int height,
                    std::vector<std::uint8_t>& rgba, std::string& error);
