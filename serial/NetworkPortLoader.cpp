// Opens network ports through their module, loaded the first time one is opened.
#include "modules/ProgramModule.h"
#include "serial/NetworkPortModule.h"

std::unique_ptr<PortBackend> openNetworkPort(const std::string &name, const PortConfig &config,
                                             OpenFailure &failure)
{
    static const auto open = modules::entry<OpenNetworkPortEntry>(kNetworkPortModule, kNetworkPortEntry);
    if (!open.function) {
        failure = {OpenFailure::Kind::Other, name, "network ports are not available: " + open.whyNot};
        return nullptr;
    }
    return std::unique_ptr<PortBackend>(open.function(name, config, failure));
}
