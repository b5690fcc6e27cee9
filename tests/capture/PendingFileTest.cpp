/*
 * Checks PendingFile, which writes to a temporary path beside the final one. The final name
 * appears only on commit or commitIfAbsent; dropping the file uncommitted leaves the final path as
 * it was. Each test works in its own temporary folder, and counting the folder's entries
 * afterwards shows no temporary file remains. The last tests compare creationError with the error
 * that really making the file or folder meets.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Files.h"
#include "TempFolder.h"
#include "capture/PendingFile.h"

namespace {

namespace fs = std::filesystem;

class PendingFileTest : public ::testing::Test {
protected:
    // Creates the pending file at final() and writes the bytes without committing. It uses EXPECT
    // rather than ASSERT because gtest's ASSERT macros return from the enclosing function, which
    // must then return void. A null pointer comes back on failure.
    std::unique_ptr<PendingFile> pending(const std::string& bytes) {
        int error = 0;
        std::unique_ptr<PendingFile> file = PendingFile::create(final(), error);
        EXPECT_TRUE(file) << error;
        if (file) {
            EXPECT_EQ(file->write(bytes.data(), bytes.size()), 0);
        }
        return file;
    }

    std::string final() const { return (folder_ / "out.png").string(); }

    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
    }

    // temp_ is declared before folder_ so it is built first, since folder_'s initializer reads it.
    const TempFolder temp_{"vurntalvek-pending"};
    const fs::path folder_ = temp_.path();
};

TEST_F(PendingFileTest, AnyNameTheFolderTakesGetsATemporaryOneThatFits) {
    const long longest = pathconf(folder_.c_str(), _PC_NAME_MAX);
    // Lengths run up to the folder's longest name, where the final name plus the .partial- suffix
    // seen below cannot fit as it is. Each must still be created, written and committed, and leave
    // exactly one entry.
    for (const long length : {5L, longest - 15, longest - 14, longest - 4, longest}) {
        SCOPED_TRACE(length);
        // Four characters go to .mp4, so the whole name is exactly length bytes.
        const std::string name = std::string(static_cast<std::size_t>(length) - 4, 'v') + ".mp4";
        const std::string path = (folder_ / name).string();
        int error = 0;
        std::unique_ptr<PendingFile> file = PendingFile::create(path, error);
        ASSERT_TRUE(file) << std::strerror(error);
        ASSERT_EQ(file->write("video", 5), 0);
        ASSERT_EQ(file->commit(), 0);
        file.reset();
        EXPECT_EQ(readFile(path), "video");
        EXPECT_EQ(entries(), 1u);
        // Removing the file keeps the next length's entry count at one.
        fs::remove(path);
    }
}

TEST_F(PendingFileTest, TheFinalNameAppearsOnlyOnCommit) {
    auto file = pending("whole");
    ASSERT_TRUE(file);
    EXPECT_FALSE(fs::exists(final()));
    // rfind at 0 tests for a prefix: the temporary path is the final path followed by .partial-
    // and more.
    EXPECT_EQ(file->temporaryPath().rfind(final() + ".partial-", 0), 0u) << file->temporaryPath();
    EXPECT_EQ(readFile(file->temporaryPath()), "whole");
    ASSERT_EQ(file->commit(), 0);
    file.reset();
    EXPECT_EQ(readFile(final()), "whole");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(PendingFileTest, DroppedItLeavesAnOlderFileAsItWas) {
    std::ofstream(final()) << "older";
    // reset drops the file without a commit.
    pending("newer").reset();
    EXPECT_EQ(readFile(final()), "older");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(PendingFileTest, CommitReplacesButCommitIfAbsentDoesNot) {
    std::ofstream(final()) << "older";
    auto second = pending("second");
    ASSERT_TRUE(second);
    // With a file already at the final name, commitIfAbsent returns EEXIST and leaves that file
    // alone. After the reset, no temporary file remains either.
    EXPECT_EQ(second->commitIfAbsent(), EEXIST);
    EXPECT_EQ(readFile(final()), "older");
    second.reset();
    EXPECT_EQ(entries(), 1u);

    auto third = pending("third");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->commit(), 0);
    EXPECT_EQ(readFile(final()), "third");
}

TEST_F(PendingFileTest, CommitIfAbsentPutsTheFileInPlace) {
    auto file = pending("first");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->commitIfAbsent(), 0);
    file.reset();
    EXPECT_EQ(readFile(final()), "first");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(PendingFileTest, TheModeIsTheUsualOne) {
    // umask applies to the whole process, so it is restored right after creation. Under 022, the
    // expected 0644 means the file was requested as 0666.
    const mode_t previous = umask(022);
    auto file = pending("x");
    umask(previous);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->commit(), 0);
    struct stat info {};
    ASSERT_EQ(stat(final().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(PendingFileTest, NoFolderNoFile) {
    int error = 0;
    EXPECT_FALSE(PendingFile::create((folder_ / "missing" / "out.png").string(), error));
    EXPECT_EQ(error, ENOENT);
    // cannotWrite puts the errno's strerror text into its sentence.
    EXPECT_EQ(cannotWrite("out.png", ENOSPC),
              "cannot write \"out.png\": No space left on device; make room there or write "
              "somewhere else");
}

// The errno value that really making the file, or the folder, at `path`
// meets, or 0; what it made goes again.
int makingFails(const std::string& path, bool folder) {
    if (folder) {
        if (mkdir(path.c_str(), 0777) != 0) {
            return errno;
        }
        // The folder is removed once made, so the probe changes nothing.
        rmdir(path.c_str());
        return 0;
    }
    // O_EXCL makes an existing file fail with EEXIST instead of being opened, and the file is
    // unlinked once made.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        return errno;
    }
    close(fd);
    unlink(path.c_str());
    return 0;
}

TEST_F(PendingFileTest, CreationErrorIsWhatMakingItMeets) {
    std::ofstream(folder_ / "file") << "not a folder";
    fs::create_directory(folder_ / "locked");
    // Root makes files there all the same, and so expects none.
    fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string base = folder_.string();
    const struct {
        std::string path;
        bool folder;
        int anyone;  // the error anyone meets; -1 where root meets none where others do
    } cases[] = {
        {base + "/new.png", false, 0},
        {base + "//new.png", false, 0},
        {base + "/missing/new.png", false, ENOENT},
        {base + "/missing/deeper/new.png", false, ENOENT},
        {base + "/file/new.png", false, ENOTDIR},
        {base + "/locked/new.png", false, -1},
        {base + "/frames/", true, 0},
        {base + "/frames//", true, 0},
        {base + "/missing/frames/", true, ENOENT},
        {base + "/locked/frames", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Every path must give the same error as really making it, whoever runs the test. The
        // fixed expectation is checked only where it does not depend on running as root.
        EXPECT_EQ(creationError(c.path), makingFails(c.path, c.folder));
        if (c.anyone >= 0) {
            EXPECT_EQ(creationError(c.path), c.anyone);
        }
    }
    // Neither creationError nor the probes may leave anything in the locked folder.
    EXPECT_TRUE(fs::is_empty(folder_ / "locked"));
}

}  // namespace
