// The COMn → device mapping: environment first, then the program's chosen devices.
#include "serial/ComDevices.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

std::mutex g_chosenMutex;
std::map<int, std::string> g_chosen;   // by port number; guarded by g_chosenMutex

} // namespace

ComDevice comDevice(int portNumber)
{
    const std::string variable = "SERIAL_COM" + std::to_string(portNumber);
    const char *mapped = std::getenv(variable.c_str());
    if (mapped && *mapped)
        return {mapped, ComSource::Environment};
    {
        const std::lock_guard lock(g_chosenMutex);
        const auto chosen = g_chosen.find(portNumber);
        if (chosen != g_chosen.end())
            return {chosen->second, ComSource::Chosen};
    }
    return {systemComDevice(portNumber), ComSource::System};
}

std::string systemComDevice(int portNumber)
{
#ifdef _WIN32
    // The \\.\ form reaches COM10 and above too, which the bare name does not.
    return "\\\\.\\COM" + std::to_string(portNumber);
#else
    return "/dev/ttyS" + std::to_string(portNumber - 1);
#endif
}

void chooseComDevice(int portNumber, const std::string &device)
{
    const std::lock_guard lock(g_chosenMutex);
    if (device.empty())
        g_chosen.erase(portNumber);
    else
        g_chosen[portNumber] = device;
}
