#pragma once

#include <string>

// A whole file's bytes; throws when it cannot be read.
std::string readFile(const std::string& path);

// Replaces the file's contents with `bytes`; throws when it cannot be written.
void writeFile(const std::string& path, const std::string& bytes);
