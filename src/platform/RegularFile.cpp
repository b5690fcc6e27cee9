/*
 * Ownership of a RegularFile's handle passes only by move, which leaves the source holding -1 so
 * that only one object ever closes it; whyNot turns the recorded kind or errno into a phrase.
 */
#include "platform/RegularFile.h"

#include <cctype>
#include <cstring>
#include <utility>

RegularFile::RegularFile(RegularFile&& other) noexcept
    : handle_(std::exchange(other.handle_, invalidHandle)),
      size_(std::exchange(other.size_, 0)),
      error_(std::exchange(other.error_, 0)),
      kind_(std::move(other.kind_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // A self-move must be skipped, or the handle kept would be closed before being taken back.
    if (this != &other) {
        if (valid()) {
            close(handle_);
        }
        handle_ = std::exchange(other.handle_, invalidHandle);
        size_ = std::exchange(other.size_, 0);
        error_ = std::exchange(other.error_, 0);
        kind_ = std::move(other.kind_);
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (valid()) {
        close(handle_);
    }
}

std::string RegularFile::whyNot() const {
    if (!kind_.empty()) {
        // The bare kind is returned as it is, so it never reads "not a regular file (not a regular
        // file)".
        return kind_ == "not a regular file" ? kind_ : "not a regular file (" + kind_ + ")";
    }
    std::string text = std::strerror(error_);
    if (!text.empty()) {
        // "No such file or directory" becomes "no such file or directory", to sit inside a
        // sentence.
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}
