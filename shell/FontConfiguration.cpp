#include "shell/FontConfiguration.h"

#ifndef _WIN32
#include <fontconfig/fontconfig.h>

#include <thread>
#endif

namespace ui {

void startReadingFontConfiguration()
{
#ifndef _WIN32
    // FcInit loads the configuration once for the process; a later call, Qt's, returns it.
    std::thread([] { FcInit(); }).detach();
#endif
}

} // namespace ui
