// Opens network ports through their module, loaded the first time one is opened.
#include "NetworkPortModule.h"

#include "ProgramModule.h"

namespace {

struct NetworkModule {
    OpenNetworkPortEntry open = nullptr;
    std::string whyNot;   // when it did not load
};

NetworkModule loadNetworkModule()
{
    NetworkModule module;
    module.open = reinterpret_cast<OpenNetworkPortEntry>(
        modules::entryPoint(kNetworkPortModule, kNetworkPortEntry, module.whyNot));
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
