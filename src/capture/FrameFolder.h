#pragma once

#include <cstddef>
#include <string>

// The folder a PNG capture writes: its frames, "frame-000000.png" on, and
// "vurntalvek-capture.txt", the description of the capture they belong to.
// Several processes may render parts of one capture into it at once; a
// capture that is not that one (other size, fps, times or music) is refused,
// so its frames never mix with another's.

extern const char descriptionFileName[];

// "frame-000012.png" for index 12.
std::string frameFileName(std::size_t index);

// Makes the folder when missing and records `description` in it. Frames of
// another capture, or frames without a description, are refused, or removed
// when `clear`. The same description found there is kept, with its frames.
// False, with `error` set to a short sentence, when the folder cannot be used.
bool prepareFrameFolder(const std::string& folder, const std::string& description, bool clear,
                        std::string& error);

// What prepareFrameFolder would refuse, found without writing anything.
bool checkFrameFolder(const std::string& folder, const std::string& description, bool clear,
                      std::string& error);

// True while the folder still holds `description`; otherwise false, with
// `error` saying that another capture has taken the folder over.
bool folderStillHolds(const std::string& folder, const std::string& description,
                      std::string& error);

// True when the folder holds the frames of the capture `description` tells
// (whether all of them is for the reader to see); otherwise false, with
// `error` saying what it holds instead.
bool folderHoldsCapture(const std::string& folder, const std::string& description,
                        std::string& error);
