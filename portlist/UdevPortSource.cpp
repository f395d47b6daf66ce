// The system's terminal devices on Linux, from libudev: every device of the tty subsystem
// with its node, its symbolic links, whether hardware stands behind it, the UART type the
// kernel found for a serial-core port and the USB adapter it hangs off. Attributes are
// read from sysfs, so the list works without the udev daemon too; only the by-id links
// need it.
#include "portlist/SerialPorts.h"
#include "text/Decimal.h"

#include <fcntl.h>
#include <libudev.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

namespace portlist {
namespace {

struct UdevDeleter {
    void operator()(udev *context) const { udev_unref(context); }
    void operator()(udev_enumerate *enumeration) const { udev_enumerate_unref(enumeration); }
    void operator()(udev_device *device) const { udev_device_unref(device); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

std::string attribute(udev_device *device, const char *name)
{
    const char *value = udev_device_get_sysattr_value(device, name);
    return value ? value : "";
}

// The adapter's own strings; where it gives none, the names udev's hardware database
// knows for its ids.
std::optional<UsbAdapter> usbAdapter(udev_device *tty)
{
    // Not owned: the parent lives as long as the tty device.
    udev_device *usb = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device");
    if (!usb)
        return std::nullopt;
    const auto property = [tty](const char *name) {
        const char *value = udev_device_get_property_value(tty, name);
        return std::string(value ? value : "");
    };
    UsbAdapter adapter{attribute(usb, "idVendor"), attribute(usb, "idProduct"), attribute(usb, "manufacturer"),
                       attribute(usb, "product"), attribute(usb, "serial")};
    if (adapter.vendor.empty())
        adapter.vendor = property("ID_VENDOR_FROM_DATABASE");
    if (adapter.product.empty())
        adapter.product = property("ID_MODEL_FROM_DATABASE");
    return adapter;
}

TtyDevice ttyDevice(udev_device *device)
{
    TtyDevice tty;
    const char *node = udev_device_get_devnode(device);
    tty.node = node ? node : "";
    for (udev_list_entry *link = udev_device_get_devlinks_list_entry(device); link;
         link = udev_list_entry_get_next(link))
        tty.links.emplace_back(udev_list_entry_get_name(link));
    // Virtual terminals, the console and the pseudo-terminal master have no parent.
    tty.hardware = udev_device_get_parent(device) != nullptr;
    struct stat status {};
    tty.nodePresent = !tty.node.empty() && ::stat(tty.node.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
    if (udev_device_get_sysattr_value(device, "type"))
        tty.uartType = text::parseDecimal(attribute(device, "type"));
    tty.usb = usbAdapter(device);
    return tty;
}

class UdevPortSource final : public PortSource {
public:
    std::vector<TtyDevice> ttyDevices() const override
    {
        std::vector<TtyDevice> devices;
        const UdevPtr<udev> context(udev_new());
        if (!context)
            return devices;
        const UdevPtr<udev_enumerate> enumeration(udev_enumerate_new(context.get()));
        if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "tty") < 0
            || udev_enumerate_scan_devices(enumeration.get()) < 0)
            return devices;
        for (udev_list_entry *entry = udev_enumerate_get_list_entry(enumeration.get()); entry;
             entry = udev_list_entry_get_next(entry)) {
            const UdevPtr<udev_device> device(
                udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
            if (device)
                devices.push_back(ttyDevice(device.get()));
        }
        return devices;
    }

    std::string resolved(const std::string &path) const override
    {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::canonical(path, error);
        return error ? path : target.string();
    }

    bool answersAsTerminal(const std::string &path) const override
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode))
            return false;
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == EBUSY; // held exclusively by the program that uses it
        termios settings{};
        const bool answers = ::tcgetattr(fd, &settings) == 0;
        ::close(fd);
        return answers;
    }
};

} // namespace

const PortSource &systemPortSource()
{
    static const UdevPortSource source;
    return source;
}

} // namespace portlist
