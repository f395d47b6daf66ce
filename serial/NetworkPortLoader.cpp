// Loads the network ports' module from the program's own folder, once.
#include "NetworkPortModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct NetworkModule {
    OpenNetworkPortEntry open = nullptr;
    std::string whyNot;   // when it did not load
};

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

NetworkModule loadNetworkModule()
{
    NetworkModule module;
    const std::string folder = programFolder(module.whyNot);
    if (folder.empty())
        return module;
    const std::string path = folder + "/" BOARDHOST_MODULE_FOLDER "/" + kNetworkPortModule;
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        module.whyNot = dlerror();
        return module;
    }
    // Never unloaded: ports it opened may live until the program ends.
    module.open = reinterpret_cast<OpenNetworkPortEntry>(dlsym(handle, kNetworkPortEntry));
    if (!module.open)
        module.whyNot = dlerror();
    return module;
}

} // namespace

std::unique_ptr<PortBackend> openNetworkPort(const std::string &name, const PortConfig &config,
                                             OpenFailure &failure)
{
    static const NetworkModule module = loadNetworkModule();
    if (!module.open) {
        failure = {OpenFailure::Kind::Other, name, "network ports are not available: " + module.whyNot};
        return nullptr;
    }
    return std::unique_ptr<PortBackend>(module.open(name, config, failure));
}
