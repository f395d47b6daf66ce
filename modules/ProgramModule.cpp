#include "modules/ProgramModule.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace modules {
namespace {

// Set by useModuleFolder; else the folder beside the program's.
std::string &chosenFolder()
{
    static std::string folder;
    return folder;
}

// The folder of the running program, from the kernel rather than from argv[0] or the
// environment, which the caller controls.
std::string programFolder(std::string &whyNot)
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || std::size_t(length) == path.size()) {
        whyNot = std::string("the program's folder is not known: ") + std::strerror(errno);
        return {};
    }
    path.resize(std::size_t(length));
    return path.substr(0, path.rfind('/'));
}

// Whether bytes [offset, offset + count * each) lie within `size`, without overflow.
bool within(std::uint64_t offset, std::uint64_t count, std::uint64_t each, std::uint64_t size)
{
    if (each != 0 && count > (UINT64_MAX - offset) / each)
        return false;
    return offset + count * each <= size;
}

// `count` bytes at `offset`, all of them or none.
bool readExactly(int fd, void *into, std::size_t count, std::uint64_t offset)
{
    auto *bytes = static_cast<char *>(into);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t read = ::pread(fd, bytes + got, count - got, off_t(offset + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        got += std::size_t(read);
    }
    return true;
}

std::string cutShort(const std::string &path, std::uint64_t size, std::uint64_t needed)
{
    return path + ": the file is cut short (" + std::to_string(size) + " bytes, at least "
           + std::to_string(needed) + " needed): install it again";
}

} // namespace

std::string moduleFileProblem(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return path + ": " + std::strerror(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return path + ": " + std::strerror(errno);
    const std::uint64_t size = std::uint64_t(info.st_size);

    // A file that is no shared object of this machine is left to dlopen, which names what
    // is wrong with it; only its extent is checked here.
    ElfW(Ehdr) header{};
    if (size < sizeof header || !readExactly(fd, &header, sizeof header, 0)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != (__ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32)
        || header.e_phentsize != sizeof(ElfW(Phdr)))
        return {};
    if (!within(header.e_phoff, header.e_phnum, header.e_phentsize, size))
        return cutShort(path, size, header.e_phoff + std::uint64_t(header.e_phnum) * header.e_phentsize);
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!segments.empty() && !readExactly(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
        return path + ": " + std::strerror(errno ? errno : EIO);
    std::uint64_t needed = 0;
    for (const ElfW(Phdr) &segment : segments) {
        if (segment.p_type != PT_LOAD)
            continue;
        if (!within(segment.p_offset, 1, segment.p_filesz, size))
            needed = std::max<std::uint64_t>(needed, segment.p_offset + segment.p_filesz);
    }
    if (header.e_shoff != 0 && !within(header.e_shoff, header.e_shnum, header.e_shentsize, size))
        needed = std::max<std::uint64_t>(needed, header.e_shoff + std::uint64_t(header.e_shnum) * header.e_shentsize);
    if (needed > size)
        return cutShort(path, size, needed);
    return {};
}

void *entryPoint(const char *file, const char *entry, std::string &whyNot)
{
    std::string folder = chosenFolder();
    if (folder.empty()) {
        const std::string program = programFolder(whyNot);
        if (program.empty())
            return nullptr;
        folder = program + "/" BOARDHOST_MODULE_FOLDER;
    }
    const std::string path = folder + "/" + file;
    // A missing file is left to dlopen too, which says so in its words.
    if (::access(path.c_str(), F_OK) == 0) {
        whyNot = moduleFileProblem(path);
        if (!whyNot.empty())
            return nullptr;
    }
    // A module loaded before is found again, not loaded twice.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        whyNot = dlerror();
        return nullptr;
    }
    void *function = dlsym(handle, entry);
    if (!function)
        whyNot = dlerror();
    return function;
}

void useModuleFolder(std::string folder)
{
    chosenFolder() = std::move(folder);
}

} // namespace modules
