#include "shell/SessionBus.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#endif

namespace ui {

void markMissingSessionBus()
{
#ifndef _WIN32
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    // Where a per-user bus listens when the session did not name one.
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat bus {};
        if (::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode))
            return;
    }
    // An address of a kind no bus has: the connection fails at once, without a launch.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#endif
}

} // namespace ui
