/*
 * Manages the folder a PNG capture writes to, where a description file tells which capture its
 * frames belong to. Frame files, and the leftover pending files of stopped captures, are
 * recognised by name in a directory listing, and the description is read whole with a size cap.
 * prepareFrameFolder makes the folder, then refuses another capture's description and frames or,
 * with clear, removes them along with leftovers, and installs this description through a
 * PendingFile, reading again once when another process installs one first. checkFrameFolder makes
 * the same judgements without writing, folderStillHolds rereads only the description during a
 * capture, and folderHoldsCapture tests a folder before joining.
 */
#include "capture/FrameFolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "capture/CaptureDescription.h"
#include "capture/PendingFile.h"
#include "platform/RegularFile.h"

const char descriptionFileName[] = "vurntalvek-capture.txt";

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Accepts "frame-", at least six digits, then ".png": "frame-000012.png" passes, and so does
// "frame-1234567.png", which frameFileName gives for index 1234567; "frame-12.png" is too short
// and "frame-00001a.png" holds a non-digit.
bool isFrameName(const std::string& name) {
    const std::string prefix = "frame-";
    const std::string suffix = ".png";
    if (!startsWith(name, prefix) || name.size() < prefix.size() + 6 + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

// What a capture stopped by SIGKILL leaves behind.
bool isLeftover(const std::string& name) {
    // The last occurrence of pendingSuffix splits the name, and only the part before it is tested,
    // against the frame pattern or the description's name.
    const std::size_t mark = name.rfind(pendingSuffix);
    return mark != std::string::npos &&
           (isFrameName(name.substr(0, mark)) || name.substr(0, mark) == descriptionFileName);
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The frames and leftovers in the folder, or an errno value.
int listCaptureFiles(const std::string& folder, std::vector<std::string>& frames,
                     std::vector<std::string>& leftovers) {
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir) {
        return errno;
    }
    // errno is cleared before each readdir because a null entry means either the end or a failure,
    // and only a changed errno tells them apart; a normal end returns 0. Names that are neither
    // frames nor leftovers are passed over.
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (isFrameName(name)) {
            frames.push_back(name);
        } else if (isLeftover(name)) {
            leftovers.push_back(name);
        }
        errno = 0;
    }
    return errno;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string cannotRead(const std::string& folder, int reason) {
    return "cannot read " + quoted(folder) + ": " + std::strerror(reason);
}

// Far more than any description the program writes.
constexpr std::size_t largestDescription = 64 * 1024;

// The description in the folder: nothing when there is none; false with
// `error` set when it cannot be read or is no description at all.
bool readDescription(const std::string& folder, std::optional<std::string>& text,
                     std::string& error) {
    const std::string path = folder + "/" + descriptionFileName;
    const RegularFile file = RegularFile::open(path);
    // A missing file is no error: `text` stays empty, which callers read as a folder without a
    // description.
    if (!file.valid() && file.errorNumber() == ENOENT) {
        return true;
    }
    // A failed open whose kind is not empty is reported with that kind, telling the user to remove
    // it, rather than as a read error.
    if (!file.valid() && !file.kind().empty()) {
        error = quoted(path) + " is " + file.kind() +
                ", not a capture's description; remove it or give another folder";
        return false;
    }
    std::string content;
    char buffer[4096];
    int reason = file.errorNumber();
    // `reason` starts at the open's error, so any other failed open skips the loop and becomes
    // cannotRead. A read interrupted by a signal (EINTR) matches none of the branches and is
    // retried.
    while (reason == 0) {
        const ssize_t got = read(file.fd(), buffer, sizeof buffer);
        if (got < 0 && errno != EINTR) {
            reason = errno;
        } else if (got == 0) {
            break;
        } else if (got > 0) {
            content.append(buffer, static_cast<std::size_t>(got));
        }
        // Checked after each chunk, so up to one buffer past the cap is read first: after 17 reads
        // of 4096 bytes, 69632 > 65536 and the file is refused.
        if (content.size() > largestDescription) {
            error = quoted(path) +
                    " is too large to be a capture's description; remove it or give another folder";
            return false;
        }
    }
    if (reason != 0) {
        error = cannotRead(folder, reason);
        return false;
    }
    text = std::move(content);
    return true;
}

int removeAll(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // A name already gone (ENOENT) is passed over; the first other failure stops the loop,
        // with the earlier names already removed.
        if (unlink((folder + "/" + name).c_str()) != 0 && errno != ENOENT) {
            return errno;
        }
    }
    return 0;
}

// Writes the description whole under its name unless one is there: EEXIST then.
int installDescription(const std::string& path, const std::string& description) {
    int error = 0;
    // The text goes to a PendingFile first, and only commitIfAbsent puts it under `path`,
    // returning EEXIST when a description is there; a failed create or write returns its errno
    // without committing.
    const std::unique_ptr<PendingFile> file = PendingFile::create(path, error);
    if (!file) {
        return error;
    }
    if ((error = file->write(description.data(), description.size())) != 0) {
        return error;
    }
    return file->commitIfAbsent();
}

std::string notAFolder(const std::string& folder) {
    return quoted(folder) +
           " is a file, not a folder; give a folder for the PNG files or a .mp4 or .mkv name";
}

// The folder's description and the frames and leftovers in it; false with
// the error when it cannot be read.
bool readFolder(const std::string& folder, std::optional<std::string>& found,
                std::vector<std::string>& frames, std::vector<std::string>& leftovers,
                std::string& error) {
    if (!readDescription(folder, found, error)) {
        return false;
    }
    if (const int reason = listCaptureFiles(folder, frames, leftovers)) {
        error = cannotRead(folder, reason);
        return false;
    }
    return true;
}

// Why a folder that holds `found` and `frames`, not `description`, is no
// place for that capture unless cleared; empty when it is.
std::string otherCapture(const std::string& folder, const std::optional<std::string>& found,
                         const std::vector<std::string>& frames, const std::string& description) {
    // A found description decides the message even when frames are there too; leftovers alone
    // never make a folder another capture's.
    if (found) {
        return quoted(folder) + " belongs to another capture (" +
               describeDifference(*found, description) +
               "); give --clear to remove its frames, or another folder";
    }
    if (!frames.empty()) {
        return quoted(folder) +
               " holds frames of an unknown capture; give --clear to remove them, or another "
               "folder";
    }
    return "";
}

}  // namespace

std::string frameFileName(std::size_t index) {
    char name[32];
    // %06zu pads to six digits: index 12 gives "frame-000012.png"; larger indexes take more
    // digits, which isFrameName still accepts.
    std::snprintf(name, sizeof name, "frame-%06zu.png", index);
    return name;
}

bool prepareFrameFolder(const std::string& folder, const std::string& description, bool clear,
                        std::string& error) {
    // EEXIST is accepted because the folder may already exist, but a file of that name gives it
    // too, so stat then checks for a directory; a failing stat is also reported as notAFolder.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        error = cannotWrite(folder, errno);
        return false;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = notAFolder(folder);
        return false;
    }
    const std::string descriptionPath = folder + "/" + descriptionFileName;
    // A second round only when another process put a description there meanwhile.
    for (int round = 0; round < 2; ++round) {
        std::optional<std::string> found;
        std::vector<std::string> frames;
        std::vector<std::string> leftovers;
        if (!readFolder(folder, found, frames, leftovers, error)) {
            return false;
        }
        // An optional compared with a string is equal only when a description was found and
        // matches; its frames are kept for the shards that share the folder.
        if (found == description) {
            return true;
        }
        if (found || !frames.empty()) {
            if (!clear) {
                error = otherCapture(folder, found, frames, description);
                return false;
            }
            // The description goes first: stopped halfway, the folder holds
            // either nothing or frames without one, which are refused.
            if (found && unlink(descriptionPath.c_str()) != 0 && errno != ENOENT) {
                error = cannotWrite(folder, errno);
                return false;
            }
            int reason = 0;
            if ((reason = removeAll(folder, frames)) != 0 ||
                (reason = removeAll(folder, leftovers)) != 0) {
                error = cannotWrite(folder, reason);
                return false;
            }
        }
        // Reached when the folder held no description or was just cleared. EEXIST means another
        // process installed a description after the read, so the next round reads the folder
        // again; two such rounds give up.
        const int reason = installDescription(descriptionPath, description);
        if (reason == 0) {
            return true;
        }
        if (reason != EEXIST) {
            error = cannotWrite(folder, reason);
            return false;
        }
    }
    error = quoted(folder) + " is being set up by another capture at the same time; try again";
    return false;
}

bool checkFrameFolder(const std::string& folder, const std::string& description, bool clear,
                      std::string& error) {
    struct stat info {};
    // A missing folder passes when creationError returns 0 for it; any other stat failure is
    // reported as unwritable.
    if (stat(folder.c_str(), &info) != 0) {
        // Made by the capture where it can be.
        const int reason = errno == ENOENT ? creationError(folder) : errno;
        if (reason != 0) {
            error = cannotWrite(folder, reason);
        }
        return reason == 0;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = notAFolder(folder);
        return false;
    }
    std::optional<std::string> found;
    std::vector<std::string> frames;
    std::vector<std::string> leftovers;
    if (!readFolder(folder, found, frames, leftovers, error)) {
        return false;
    }
    // With clear, a different description or stray frames pass, since prepareFrameFolder would
    // remove them; without it, a folder with neither passes because otherCapture returns empty
    // text.
    if (found != description && !clear) {
        error = otherCapture(folder, found, frames, description);
        if (!error.empty()) {
            return false;
        }
    }
    // Write and search permission are both needed to create and remove entries.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = cannotWrite(folder, errno);
        return false;
    }
    return true;
}

bool folderStillHolds(const std::string& folder, const std::string& description,
                      std::string& error) {
    std::optional<std::string> found;
    if (!readDescription(folder, found, error)) {
        return false;
    }
    if (found == description) {
        return true;
    }
    error = "another capture took " + quoted(folder) + " over (" +
            (found ? describeDifference(*found, description) : "it removed the description") +
            "); this one stopped, so their frames do not mix";
    return false;
}

bool folderHoldsCapture(const std::string& folder, const std::string& description,
                        std::string& error) {
    std::optional<std::string> found;
    if (!readDescription(folder, found, error)) {
        return false;
    }
    struct stat info {};
    // A missing folder also reads as having no description, so stat separates a folder that cannot
    // be reached, reported with its errno, from one that lacks a description.
    if (!found && stat(folder.c_str(), &info) != 0) {
        error = cannotRead(folder, errno);
        return false;
    }
    if (!found) {
        error = quoted(folder) + " holds no capture (no " + descriptionFileName +
                "); give the folder the shards rendered into";
        return false;
    }
    if (*found != description) {
        error = quoted(folder) + " holds another capture (" +
                describeDifference(*found, description) +
                "); give the options its frames were rendered with";
        return false;
    }
    return true;
}
