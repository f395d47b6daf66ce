#include "ProgramModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace modules {
namespace {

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

} // namespace

void *entryPoint(const char *file, const char *entry, std::string &whyNot)
{
    const std::string folder = programFolder(whyNot);
    if (folder.empty())
        return nullptr;
    const std::string path = folder + "/" BOARDHOST_MODULE_FOLDER "/" + file;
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

} // namespace modules
