// The atomic writer makes the data durable before the name, and the name after: fsync of
// the whole file while it has no name (or only its temporary one), then the link or the
// rename that names it, then fsync of the folder. The calls are seen through the link-time
// wrappers of fsync, linkat and rename (-Wl,--wrap).
#include "files/AtomicFile.h"
#include "files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;
// Whether linkat fails as it does where /proc is missing and linking a descriptor needs a
// privilege: the writer then takes a temporary name from the start.
bool g_linkFails = false;

std::string pathOf(int fd)
{
    char target[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return length > 0 ? std::string(target, std::size_t(length)) : "?";
}

} // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char *from, const char *to);
extern "C" int __real_linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags);

extern "C" int __wrap_fsync(int fd)
{
    struct stat info{};
    ::fstat(fd, &info);
    g_calls.push_back("fsync " + pathOf(fd) + (S_ISREG(info.st_mode) ? " " + std::to_string(info.st_size) : ""));
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char *from, const char *to)
{
    g_calls.push_back(std::string("rename ") + from + " " + to);
    return __real_rename(from, to);
}

extern "C" int __wrap_linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    if (g_linkFails) {
        errno = ENOENT;
        return -1;
    }
    const int result = __real_linkat(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        g_calls.push_back(std::string("link ") + to);
    return result;
}

namespace {

using SyncOrderTest = TempFolderTest;

TEST_F(SyncOrderTest, DataReachesTheDiskBeforeTheNameAndTheNameAfterTheRename)
{
    // The folder as the system names it (the test folder may lie behind a link).
    const std::string folder = std::filesystem::canonical(m_dir).string();
    const std::string target = folder + "/rec.csv";
    const auto isTemporary = [&](const std::string &name) {
        return name.starts_with(folder + "/.rec.csv.") && name.ends_with(".tmp");
    };
    const struct {
        const char *name;
        bool exists;
        bool linkFails;
    } cases[] = {
        {"a new file", false, false},
        {"a file replaced", true, false},
        {"a file replaced where no unnamed file can be linked", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(target);
        if (c.exists)
            std::ofstream(target) << "old";
        g_linkFails = c.linkFails;
        g_calls.clear();
        files::writeFileAtomically(target, "0123456789");
        g_linkFails = false;
        EXPECT_EQ(entries(), std::vector<std::string>{"rec.csv"});
        ASSERT_FALSE(g_calls.empty());
        // The whole text first, on a file with no name or a temporary one; the folder last.
        const std::string written = g_calls.front().substr(6, g_calls.front().rfind(' ') - 6);
        EXPECT_EQ(g_calls.front(), "fsync " + written + " 10");
        EXPECT_EQ(g_calls.back(), "fsync " + folder);
        const std::vector<std::string> naming(g_calls.begin() + 1, g_calls.end() - 1);
        if (!c.exists) {
            EXPECT_TRUE(written.ends_with(" (deleted)")) << written << ": a name while it was written";
            EXPECT_EQ(naming, std::vector<std::string>{"link " + target});
        } else if (!c.linkFails) {
            EXPECT_TRUE(written.ends_with(" (deleted)")) << written << ": a name while it was written";
            ASSERT_EQ(naming.size(), 2u) << testing::PrintToString(g_calls);
            const std::string temporary = naming[0].substr(5);
            EXPECT_TRUE(isTemporary(temporary)) << temporary;
            EXPECT_EQ(naming[1], "rename " + temporary + " " + target);
        } else {
            // The unnamed file that could not be linked is gone with its descriptor; the
            // text goes again under a temporary name.
            ASSERT_EQ(naming.size(), 2u) << testing::PrintToString(g_calls);
            const std::string temporary = naming[0].substr(6, naming[0].rfind(' ') - 6);
            EXPECT_TRUE(isTemporary(temporary)) << temporary;
            EXPECT_EQ(naming[0], "fsync " + temporary + " 10");
            EXPECT_EQ(naming[1], "rename " + temporary + " " + target);
        }
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "0123456789");
    }
}

} // namespace
