#pragma once

#include <cstddef>
#include <string>

// `count` bytes of noise, the same for the same seed on every run.
std::string randomBytes(std::size_t count, unsigned seed);
