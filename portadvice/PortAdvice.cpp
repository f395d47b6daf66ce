// The advice texts for a port that did not open, in German and English, and the listing
// of this machine's serial devices.
#include "PortAdvice.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>

namespace portadvice {
namespace {

struct Words {
    const char *device;
    const char *reason;
    std::array<const char *, 7> kinds; // by OpenFailure::Kind
    const char *joinDialout;
    const char *busy;
    const char *devicesHere;
    const char *noDevices;
    const char *comMapping; // followed by a device path
};

using Kind = OpenFailure::Kind;

constexpr Words kGerman{
    "Gerät: ",
    "Grund: ",
    {"", "Gerät nicht vorhanden", "keine Berechtigung", "Gerät belegt",
     "keine serielle Schnittstelle", "Einstellungen nicht möglich", "Öffnen nicht möglich"},
    "Abhilfe: der Gruppe dialout beitreten, dann ab- und wieder anmelden:\n"
    "    sudo usermod -aG dialout $USER",
    "Ein anderes Programm hält die Schnittstelle offen; dieses Programm zuerst beenden.",
    "Vorhandene serielle Geräte: ",
    "Auf diesem Rechner gibt es keine seriellen Geräte (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*).",
    "Die Com n ist das Gerät in der Umgebungsvariablen SERIAL_COMn, z. B. SERIAL_COM1=",
};

constexpr Words kEnglish{
    "Device: ",
    "Reason: ",
    {"", "no such device", "permission denied", "device busy", "not a serial port",
     "settings not possible", "cannot open"},
    "To fix: join the dialout group, then log out and in again:\n"
    "    sudo usermod -aG dialout $USER",
    "Another program holds the port open; close that program first.",
    "Serial devices on this machine: ",
    "This machine has no serial devices (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*).",
    "COMn is the device named in the environment variable SERIAL_COMn, e.g. SERIAL_COM1=",
};

const Words &wordsFor(Language language)
{
    return language == Language::German ? kGerman : kEnglish;
}

#ifndef _WIN32
// USB adapters first: they are what a board is usually attached by.
constexpr std::array<std::string_view, 3> kPrefixes{"ttyUSB", "ttyACM", "ttyS"};

// The prefix's place in kPrefixes and the number after it, or nothing for other names.
std::optional<std::pair<size_t, unsigned long>> serialName(const std::string &name)
{
    for (size_t i = 0; i < kPrefixes.size(); ++i) {
        const std::string_view prefix = kPrefixes[i];
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        return std::pair{i, std::stoul(digits)};
    }
    return std::nullopt;
}

bool isCharacterDevice(const std::string &path)
{
    struct stat node {};
    return ::stat(path.c_str(), &node) == 0 && S_ISCHR(node.st_mode);
}

// Whether a terminal device has a port behind it. Most /dev/ttyS* nodes exist without
// one; opening them fails or tcgetattr does.
bool answersTermios(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY; // held exclusively by another program: a port is there
    termios settings{};
    const bool answers = ::tcgetattr(fd, &settings) == 0;
    ::close(fd);
    return answers;
}
#endif

std::string joined(const std::vector<std::string> &items)
{
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

bool listsDevices(Kind kind)
{
#ifdef _WIN32
    // Windows names its serial ports by number (COM1, COM2, ...): no device folder to list.
    (void)kind;
    return false;
#else
    return kind == Kind::NotFound || kind == Kind::NotATerminal;
#endif
}

// The device, the reason and, for a refusal or a busy port, what to do.
std::string described(const OpenFailure &failure, const Words &words)
{
    if (failure.kind == Kind::None)
        return {};
    std::string text;
    if (!failure.device.empty())
        text += words.device + failure.device + "\n";
    const std::string kind = words.kinds[static_cast<size_t>(failure.kind)];
    text += words.reason + kind;
    // The system's own words too, unless they only repeat ours.
    if (!failure.reason.empty() && !sameIgnoringCase(failure.reason, kind))
        text += " (" + failure.reason + ")";
    if (failure.kind == Kind::PermissionDenied)
        text += std::string("\n") + words.joinDialout;
    else if (failure.kind == Kind::Busy)
        text += std::string("\n") + words.busy;
    return text;
}

std::string deviceListing(const std::vector<std::string> &existing, const Words &words)
{
    return existing.empty() ? std::string(words.noDevices) : words.devicesHere + joined(existing);
}

} // namespace

std::vector<std::string> serialDevices(const std::string &devFolder)
{
#ifdef _WIN32
    (void)devFolder;
    return {};
#else
    std::vector<std::tuple<size_t, unsigned long, std::string>> found;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(devFolder, error)) {
        const std::string name = entry.path().filename().string();
        const auto order = serialName(name);
        if (!order)
            continue;
        const std::string path = entry.path().string();
        if (!isCharacterDevice(path))
            continue;
        // A USB node exists only while its adapter is plugged in; opening it could reset
        // the board behind it, so it is not opened here.
        const bool isUsb = kPrefixes[order->first] != "ttyS";
        if (isUsb || answersTermios(path))
            found.emplace_back(order->first, order->second, path);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const auto &item : found)
        paths.push_back(std::get<2>(item));
    return paths;
#endif
}

std::string portAdvice(const OpenFailure &failure, Language language,
                       const std::vector<std::string> &existing)
{
    std::string text = described(failure, wordsFor(language));
    if (listsDevices(failure.kind))
        text += "\n" + deviceListing(existing, wordsFor(language));
    return text;
}

std::string portAdvice(const OpenFailure &failure, Language language)
{
    return portAdvice(failure, language, listsDevices(failure.kind) ? serialDevices() : std::vector<std::string>{});
}

std::string portFailureText(const std::string &fixedText, const std::vector<OpenFailure> &failures,
                            Language language)
{
    const Words &words = wordsFor(language);
    std::string text = fixedText;
    bool listing = false;
    for (const OpenFailure &failure : failures) {
        const std::string lines = described(failure, words);
        if (!lines.empty())
            text += "\n\n" + lines;
        listing = listing || listsDevices(failure.kind);
    }
    // The machine's devices once, however many ports were missing, and how a COM port
    // is pointed at one of them.
    if (listing) {
        const std::vector<std::string> existing = serialDevices();
        text += "\n\n" + deviceListing(existing, words) + "\n" + words.comMapping +
                (existing.empty() ? std::string("/dev/ttyUSB0") : existing.front());
    }
    return text;
}

} // namespace portadvice
