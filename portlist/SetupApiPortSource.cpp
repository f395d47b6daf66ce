// The system's serial ports on Windows, from SetupAPI: every present device of the Ports
// and Modem classes that has a port name "COMn", with the USB adapter its ids name and the
// maker and description Windows keeps for it. Printer ports (LPTn) share the Ports class
// and are left out. Then the COMn names of the registry's SERIALCOMM map that those classes
// did not show: ports of drivers that file them elsewhere, and Wine's, which maps its COMn
// to the host's devices without any device class.
#include "portlist/SerialPorts.h"

#include <windows.h>
#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace portlist {
namespace {

std::string narrow(const std::wstring &wide)
{
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                          nullptr);
    return text;
}

// A string property of the device (the first string of a list); empty when it has none.
std::string registryProperty(HDEVINFO set, SP_DEVINFO_DATA &device, DWORD property)
{
    wchar_t buffer[1024] = {};
    if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, property, nullptr, reinterpret_cast<BYTE *>(buffer),
                                             sizeof buffer - sizeof(wchar_t), nullptr))
        return {};
    return narrow(buffer);
}

// "PortName" in the device's hardware key: "COM3", or "LPT1" for a printer port.
std::string portName(HDEVINFO set, SP_DEVINFO_DATA &device)
{
    const HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t buffer[256] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    const LONG status =
        ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_SZ ? narrow(buffer) : std::string();
}

std::string instanceId(DEVINST instance)
{
    wchar_t buffer[MAX_DEVICE_ID_LEN + 1] = {};
    return ::CM_Get_Device_IDW(instance, buffer, MAX_DEVICE_ID_LEN, 0) == CR_SUCCESS ? narrow(buffer)
                                                                                     : std::string();
}

bool isComName(const std::string &name)
{
    return name.size() > 3 && name.compare(0, 3, "COM") == 0
           && std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

void addClass(const GUID &deviceClass, std::vector<TtyDevice> &devices)
{
    const HDEVINFO set = ::SetupDiGetClassDevsW(&deviceClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        TtyDevice tty;
        tty.node = portName(set, device);
        if (!isComName(tty.node))
            continue;
        tty.hardware = true;
        tty.nodePresent = true;
        DEVINST parent = 0;
        const std::string parentId =
            ::CM_Get_Parent(&parent, device.DevInst, 0) == CR_SUCCESS ? instanceId(parent) : std::string();
        tty.usb = usbFromWindowsIds(registryProperty(set, device, SPDRP_HARDWAREID), instanceId(device.DevInst),
                                    parentId);
        if (tty.usb) {
            tty.usb->vendor = registryProperty(set, device, SPDRP_MFG);
            tty.usb->product = registryProperty(set, device, SPDRP_DEVICEDESC);
        }
        devices.push_back(std::move(tty));
    }
    ::SetupDiDestroyDeviceInfoList(set);
}

void addSerialCommMap(std::vector<TtyDevice> &devices)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        DWORD nameSize = 256;
        wchar_t value[256] = {};
        DWORD valueSize = sizeof value - sizeof(wchar_t);
        DWORD type = 0;
        const LONG status = ::RegEnumValueW(key, index, name, &nameSize, nullptr, &type,
                                            reinterpret_cast<BYTE *>(value), &valueSize);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        // A value too long for a port's name is none.
        if (status != ERROR_SUCCESS || type != REG_SZ)
            continue;
        TtyDevice tty;
        tty.node = narrow(value);
        const bool known = std::any_of(devices.begin(), devices.end(),
                                       [&](const TtyDevice &device) { return device.node == tty.node; });
        if (!isComName(tty.node) || known)
            continue;
        tty.hardware = true;
        tty.nodePresent = true;
        devices.push_back(std::move(tty));
    }
    ::RegCloseKey(key);
}

class SetupApiPortSource final : public PortSource {
public:
    std::vector<TtyDevice> ttyDevices() const override
    {
        std::vector<TtyDevice> devices;
        addClass(GUID_DEVCLASS_PORTS, devices);
        addClass(GUID_DEVCLASS_MODEM, devices);
        addSerialCommMap(devices);
        return devices;
    }

    std::string resolved(const std::string &path) const override
    {
        std::string name = path;
        constexpr std::string_view kDevicePrefix = "\\\\.\\";
        if (name.starts_with(kDevicePrefix))
            name.erase(0, kDevicePrefix.size());
        for (char &c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }

    // Only the enumerated ports are ports here: opening a COM port to find out could
    // disturb the device behind it.
    bool answersAsTerminal(const std::string &) const override { return false; }
};

} // namespace

const PortSource &systemPortSource()
{
    static const SetupApiPortSource source;
    return source;
}

} // namespace portlist
