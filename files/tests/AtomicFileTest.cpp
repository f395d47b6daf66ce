// The atomic writer on every kind of target: regular files replaced by rename, links
// written through to their targets, FIFOs and devices written into, the rest refused with
// nothing left behind, also by a writer killed in the middle; and the check that finds the
// same refusals without writing.
#include "files/AtomicFile.h"
#include "files/testing/FileTesting.h"
#include "files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace {

namespace fs = std::filesystem;
using files::FileError;
using AtomicFileTest = TempFolderTest;

// One row of the replace test. `setUp` gets the freshly emptied folder, `written` is a path
// relative to it, and `entries` has to be in sorted order because entries() sorts what it finds.
// Only the top level is listed, so a file in a subfolder does not appear there.
struct ReplaceCase {
    const char *name;
    std::function<void(const fs::path &dir)> setUp;   // makes rec.csv (or not)
    const char *written;                              // the file that must hold the new text
    std::vector<std::string> entries;                 // the folder afterwards
};

TEST_F(AtomicFileTest, ReplacesFilesByRenameAndWritesThroughLinksToTheirTargets)
{
    const ReplaceCase cases[] = {
        {"nothing there", [](const fs::path &) {}, "rec.csv", {"rec.csv"}},
        {"a file", [](const fs::path &d) { writeText(d / "rec.csv", "old"); }, "rec.csv", {"rec.csv"}},
        {"a link to a file",
         [](const fs::path &d) {
             writeText(d / "real.csv", "old");
             fs::create_symlink("real.csv", d / "rec.csv");
         },
         "real.csv", {"real.csv", "rec.csv"}},
        {"a link to a link into a subfolder",
         [](const fs::path &d) {
             fs::create_directory(d / "sub");
             writeText(d / "sub" / "real.csv", "old");
             // This target is relative and is resolved from the folder holding the link, while the
             // next link stores the joined path of hop. The writer has to resolve both forms, one
             // after the other, to reach sub/real.csv.
             fs::create_symlink("sub/real.csv", d / "hop");
             fs::create_symlink(d / "hop", d / "rec.csv");
         },
         "sub/real.csv", {"hop", "rec.csv", "sub"}},
        {"a link to nothing yet", [](const fs::path &d) { fs::create_symlink("made.csv", d / "rec.csv"); },
         "made.csv", {"made.csv", "rec.csv"}},
    };
    for (const ReplaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder under the same path, so m_dir stays valid and
        // TearDown still removes it.
        fs::remove_all(m_dir);
        fs::create_directory(m_dir);
        c.setUp(m_dir);
        // Taken before the write, since a rename onto the link itself would turn rec.csv into a
        // plain file. is_symlink does not follow the link, so a link to nothing yet counts as
        // well.
        const bool wasLink = fs::is_symlink(m_dir / "rec.csv");
        EXPECT_NO_THROW(files::checkWritable(m_dir / "rec.csv"));
        files::writeFileAtomically(m_dir / "rec.csv", "new\n");
        EXPECT_EQ(contentOf(m_dir / c.written), "new\n");
        EXPECT_EQ(fs::is_symlink(m_dir / "rec.csv"), wasLink);
        EXPECT_EQ(entries(), c.entries) << "no temporary file stays";
    }
}

// The bytes free in the file system of `folder`.
unsigned long long freeBytes(const fs::path &folder)
{
    struct statvfs info{};
    ::statvfs(folder.c_str(), &info);
    // The free blocks are counted in units of f_frsize. The cast comes first so that the product
    // is formed in the wider type.
    return (unsigned long long)info.f_bfree * info.f_frsize;
}

TEST_F(AtomicFileTest, AWriterKilledWhileItSavesLeavesNoOtherFile)
{
    // Large enough that a save takes a while and shows in the space the file system has
    // left, so that the kill can come while the file is written.
    const std::string text(32 * 1024 * 1024, 'x');
    // A quarter of the text: when 8 of the 32 MiB show as used, the larger part of the save is
    // normally still to come.
    constexpr unsigned long long kUnderWay = 8 * 1024 * 1024;
    const fs::path file = m_dir / "rec.csv";
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a file" : "a new file");
        fs::remove(file);
        if (replacing)
            files::writeFileAtomically(file, "old");
        // Measured after the old file is in place and before the fork, so that the old file's own
        // space does not count as progress of the child.
        const unsigned long long before = freeBytes(m_dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end of its own: the child saves again and again until the signal
            // comes, and does not go on into the checks below, which belong to the parent.
            for (;;)
                files::writeFileAtomically(file, text);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The margin is added on the left because the values are unsigned: before minus free would
        // wrap if space were released meanwhile. With 100 MiB free before, 93 left gives 101 > 100
        // and waits on; 92 left gives 100 > 100, which is false, and the wait ends. The deadline
        // keeps a save that never shows from hanging the test.
        while (freeBytes(m_dir) + kUnderWay > before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // The wait may also have ended by the deadline, so the space is looked at once more, while
        // the child still runs.
        const bool underWay = freeBytes(m_dir) + kUnderWay <= before;
        ::kill(child, SIGKILL);
        // Once waitpid has returned the child is gone and its descriptors are closed, so the
        // folder listed below no longer changes.
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(underWay) << "no save seen under way";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // The old file or the whole new one (none before the first save): never a part of
        // one, and nothing beside it.
        const std::vector<std::string> left = entries();
        // An empty folder is accepted only when there was no file before; a file being replaced
        // must keep its name at every moment.
        EXPECT_TRUE(left == std::vector<std::string>{"rec.csv"} || (!replacing && left.empty()))
            << testing::PrintToString(left);
        if (fs::exists(file)) {
            EXPECT_TRUE(contentOf(file) == "old" || contentOf(file) == text) << fs::file_size(file) << " bytes";
        }
    }
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheFileItReplaces)
{
    const fs::path file = m_dir / "rec.csv";
    writeText(file, "old");
    // Mode 0640. Under the common umask 022 a new file would get 0644, so permissions that were
    // not carried over would show.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    files::writeFileAtomically(file, "new");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileTest, WritesStraightIntoAFifoAndACharacterDevice)
{
    const fs::path fifo = m_dir / "fifo";
    makeFifo(fifo);
    std::string received;
    // Opening a FIFO normally blocks until the other end is opened too, so the reader needs its
    // own thread. It sees the end of the text when the writer closes, and `received` may be read
    // only after the join.
    std::thread reader([&] { received = contentOf(fifo); });
    files::writeFileAtomically(fifo, "through the fifo\n");
    reader.join();
    EXPECT_EQ(received, "through the fifo\n");
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path device = m_dir / "null";
    makeNullDevice(device);
    EXPECT_NO_THROW(files::checkWritable(device));
    files::writeFileAtomically(device, "gone");
    EXPECT_TRUE(fs::is_character_file(device)) << "the node stays a device";
    EXPECT_EQ(entries(), (std::vector<std::string>{"fifo", "null"}));

    // A window must not hang on a FIFO that nobody reads.
    const FileError error = errorOf([&] { files::writeFileAtomically(fifo, "x", files::FifoOpen::FailWithoutReader); });
    // The reader has been joined, so nobody holds the read end. ENXIO is what POSIX gives for a
    // non-blocking open for writing in that state.
    EXPECT_EQ(error.code(), std::error_code(ENXIO, std::generic_category()));
}

// One row of the refusal test. `setUp` returns the path because the name to write differs from
// case to case; `error` is compared only for Kind::System and is 0 otherwise.
struct RefusedCase {
    const char *name;
    std::function<fs::path(const fs::path &dir)> setUp;   // gives the path to write
    FileError::Kind kind;
    int error;                                            // errno for Kind::System
};

TEST_F(AtomicFileTest, RefusesWhatItMustNotReplaceAndLeavesEverythingAsItWas)
{
    const RefusedCase cases[] = {
        {"a directory", [](const fs::path &d) { return d / "folder"; }, FileError::Kind::System, EISDIR},
        {"a link to a directory",
         [](const fs::path &d) {
             fs::create_symlink("folder", d / "link");
             return d / "link";
         },
         FileError::Kind::System, EISDIR},
        {"a block device",
         [](const fs::path &d) {
             makeBlockDevice(d / "disk");
             return d / "disk";
         },
         FileError::Kind::NotAFile, 0},
        {"a missing folder", [](const fs::path &d) { return d / "missing" / "rec.csv"; }, FileError::Kind::System,
         ENOENT},
        {"a file as folder",
         [](const fs::path &d) {
             writeText(d / "plain", "x");
             return d / "plain" / "rec.csv";
         },
         FileError::Kind::System, ENOTDIR},
        {"a loop of links",
         [](const fs::path &d) {
             // A link may be made before its target exists. loop1 leads to loop2 and back, so
             // resolving either never ends and the system reports ELOOP.
             fs::create_symlink("loop2", d / "loop1");
             fs::create_symlink("loop1", d / "loop2");
             return d / "loop1";
         },
         FileError::Kind::System, ELOOP},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directory(m_dir);
        // Made for every case: two of them aim at it, directly or through a link.
        fs::create_directory(m_dir / "folder");
        const fs::path target = c.setUp(m_dir);
        // Listed after setUp, so that the case's own links and files belong to the state that must
        // survive both attempts.
        const std::vector<std::string> before = entries();
        for (const auto &attempt : std::vector<std::function<void()>>{
                 [&] { files::checkWritable(target); }, [&] { files::writeFileAtomically(target, "new"); }}) {
            const FileError error = errorOf(attempt);
            // The error names the path as the caller gave it, so for a link to a directory it is
            // the link and not the folder behind it.
            EXPECT_EQ(error.path(), target);
            EXPECT_EQ(error.kind(), c.kind);
            if (c.kind == FileError::Kind::System) {
                EXPECT_EQ(error.code(), std::error_code(c.error, std::generic_category()));
            }
            EXPECT_EQ(entries(), before);
        }
        // entries() does not look into subfolders, so a file written through the link into the
        // folder would show only here.
        EXPECT_TRUE(fs::is_empty(m_dir / "folder"));
    }
}

TEST_F(AtomicFileTest, AFolderThatMayNotBeWrittenIsRefusedBeforeAndAtTheWrite)
{
    const fs::path folder = m_dir / "locked";
    fs::create_directory(folder);
    // Stays in force for both attempts and ends with the test body, before TearDown removes the
    // folder. Its `error` is the code that the check and the write must both report.
    const LockedFolder locked(folder);
    for (const auto &attempt : std::vector<std::function<void()>>{
             [&] { files::checkWritable(folder / "rec.csv"); },
             [&] { files::writeFileAtomically(folder / "rec.csv", "x"); }}) {
        const FileError error = errorOf(attempt);
        EXPECT_EQ(error.code(), std::error_code(locked.error, std::generic_category()));
    }
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
