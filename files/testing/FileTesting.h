// What the tests of file writers make and look at (POSIX): files of every kind, a folder
// that may not be written, and what a file holds.
#pragma once

#include "files/FileError.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>

inline std::string contentOf(const std::filesystem::path &path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

inline void writeText(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A character device node like /dev/null (1, 3); needs root, as the tests have.
inline void makeNullDevice(const std::filesystem::path &path)
{
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        throw std::system_error(errno, std::generic_category(), "mknod " + path.string());
}

// A block device node (a loop device's numbers); nothing is ever written to it.
inline void makeBlockDevice(const std::filesystem::path &path)
{
    if (::mknod(path.c_str(), S_IFBLK | 0600, makedev(7, 200)) != 0)
        throw std::system_error(errno, std::generic_category(), "mknod " + path.string());
}

inline void makeFifo(const std::filesystem::path &path)
{
    if (::mkfifo(path.c_str(), 0666) != 0)
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path.string());
}

// The error `write` throws, or a FileError of kind System without a code when it throws none.
inline files::FileError errorOf(const std::function<void()> &write)
{
    try {
        write();
    } catch (const files::FileError &error) {
        return error;
    }
    return files::FileError("(nothing thrown)", files::FileError::Kind::System);
}

// A folder this process may not write into, for as long as it lives: without write
// permission for a user (EACCES); for root, who may write anywhere, a read-only mount of
// it (EROFS).
class LockedFolder {
public:
    explicit LockedFolder(const std::filesystem::path &folder) : m_folder(folder)
    {
        if (::geteuid() != 0) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            error = EACCES;
            return;
        }
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            throw std::system_error(errno, std::generic_category(), "bind mount " + folder.string());
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            const int failed = errno;
            ::umount2(folder.c_str(), MNT_DETACH);
            throw std::system_error(failed, std::generic_category(), "read-only mount " + folder.string());
        }
        m_mounted = true;
        error = EROFS;
    }
    ~LockedFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        else
            std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
    }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    int error = 0;   // the errno a write into the folder gets

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};
