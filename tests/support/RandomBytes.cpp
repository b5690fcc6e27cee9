/*
 * Fills a string from a Mersenne Twister seeded with seed, keeping the low byte of each draw, so
 * the same seed gives the same bytes.
 */
#include "RandomBytes.h"

#include <random>

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}
