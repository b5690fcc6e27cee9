/*
 * Makes a uniquely named folder with mkdtemp, which replaces the six X's in the pattern in place,
 * and removes it with its contents on destruction.
 */
#include "TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

TempFolder::TempFolder(const std::string& prefix) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder in " + base.string());
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Errors are ignored so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
