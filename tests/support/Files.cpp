/*
 * Reads and writes whole files in binary mode, with no newline translation, and turns an open or
 * write failure into a runtime_error naming the path.
 */
#include "Files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Checked after writing, so a failed write throws as well as a failed open.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}
