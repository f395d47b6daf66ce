#include "python/ModuleFolder.h"

#include "modules/ProgramModule.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace boardhost {
namespace {

// The folder of the shared object this function is in, or empty when it is not known.
std::filesystem::path ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    // Resolved now: the interpreter may have loaded it by a path relative to the folder
    // it was started in.
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return {};
    return std::filesystem::path(resolved).parent_path();
}

} // namespace

void useOwnModuleFolder()
{
    const std::filesystem::path own = ownFolder();
    if (own.empty())
        return;
    // A build folder keeps its modules beside python/; an installed package finds them
    // where the board programs' package put them.
    const std::filesystem::path built = (own / BOARDHOST_BUILT_MODULES).lexically_normal();
    const std::filesystem::path installed = (own / BOARDHOST_INSTALLED_MODULES).lexically_normal();
    std::error_code error;
    modules::useModuleFolder(std::filesystem::is_directory(built, error) ? built.string() : installed.string());
}

} // namespace boardhost
