// The atomic writer makes the data durable before the name, and the name after: fsync of
// the whole temporary file, then the rename, then fsync of the folder. The calls are seen
// through the link-time wrappers of fsync and rename (-Wl,--wrap).
#include "AtomicFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

std::string pathOf(int fd)
{
    char target[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return length > 0 ? std::string(target, std::size_t(length)) : "?";
}

} // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char *from, const char *to);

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

namespace {

using SyncOrderTest = TempFolderTest;

TEST_F(SyncOrderTest, DataReachesTheDiskBeforeTheNameAndTheNameAfterTheRename)
{
    // The folder as the system names it (the test folder may lie behind a link).
    const std::string folder = std::filesystem::canonical(m_dir).string();
    const std::string target = folder + "/rec.csv";
    g_calls.clear();
    files::writeFileAtomically(target, "0123456789");
    ASSERT_EQ(g_calls.size(), 3u) << testing::PrintToString(g_calls);
    const std::string temporary = g_calls[0].substr(6, g_calls[0].rfind(' ') - 6);
    EXPECT_TRUE(temporary.starts_with(folder + "/.rec.csv.")) << temporary;
    EXPECT_TRUE(temporary.ends_with(".tmp")) << temporary;
    EXPECT_EQ(g_calls[0], "fsync " + temporary + " 10") << "the whole text, before the rename";
    EXPECT_EQ(g_calls[1], "rename " + temporary + " " + target);
    EXPECT_EQ(g_calls[2], "fsync " + folder);
}

} // namespace
