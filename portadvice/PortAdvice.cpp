// The advice texts for a port that did not open, in German and English.
#include "portadvice/PortAdvice.h"

#include "portlist/SerialPorts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace portadvice {
namespace {

// One language's wording. Both tables below fill it by position, so a new or moved field must
// change in the same place in each; neighbouring fields have the same type and a swap would still
// compile.
struct Words {
    const char *device;
    const char *reason;
    // Indexed by the enum's numeric value, with an empty entry for None. A kind added to the enum
    // needs an entry at its position in both languages; a forgotten one would leave a null
    // pointer, which described would turn into a std::string.
    std::array<const char *, 7> kinds; // by OpenFailure::Kind
    const char *joinDialout;
    const char *busy;
    const char *devicesHere;
    const char *noDevices;
    // Ends without a full stop because portFailureText continues it, with either "." or the
    // example.
    const char *comMapping;
    const char *forExample; // followed by SERIAL_COM1=, a device of the machine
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
#ifdef _WIN32
    "Auf diesem Rechner gibt es keine seriellen Schnittstellen (COMn).",
#else
    "Auf diesem Rechner gibt es keine seriellen Geräte (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*).",
#endif
    "Die Com n ist das Gerät in der Umgebungsvariablen SERIAL_COMn",
    ", z. B. ",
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
#ifdef _WIN32
    "This machine has no serial ports (COMn).",
#else
    "This machine has no serial devices (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*).",
#endif
    "COMn is the device named in the environment variable SERIAL_COMn",
    ", e.g. ",
};

const Words &wordsFor(Language language)
{
    return language == Language::German ? kGerman : kEnglish;
}

std::string joined(const std::vector<std::string> &items)
{
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The size check keeps std::equal from reading past a shorter text. The parameters are unsigned
// char because tolower is undefined for negative values, which the UTF-8 bytes of "Gerät" can be
// as plain char. An empty start matches any text.
bool startsIgnoringCase(const std::string &text, const std::string &start)
{
    return text.size() >= start.size()
           && std::equal(start.begin(), start.end(), text.begin(), [](unsigned char x, unsigned char y) {
                  return std::tolower(x) == std::tolower(y);
              });
}

// The device, the reason and, for a refusal or a busy port, what to do.
std::string described(const OpenFailure &failure, const Words &words)
{
    // The empty result tells portFailureText to add no block for this failure. Other results carry
    // no trailing newline, so callers put their own separator in front.
    if (failure.kind == Kind::None)
        return {};
    std::string text;
    if (!failure.device.empty())
        text += words.device + failure.device + "\n";
    // A reason of "Permission denied" gives "Reason: permission denied" in English, as the
    // beginnings match, but "Grund: keine Berechtigung (Permission denied)" in German. An empty
    // reason adds no brackets.
    const std::string kind = words.kinds[static_cast<size_t>(failure.kind)];
    // The system's own words too, but ours only once when they begin with them
    // ("not a serial port (Invalid function)").
    if (startsIgnoringCase(failure.reason, kind))
        text += words.reason + kind + failure.reason.substr(kind.size());
    else
        text += words.reason + kind + (failure.reason.empty() ? "" : " (" + failure.reason + ")");
    if (failure.kind == Kind::PermissionDenied)
        text += std::string("\n") + words.joinDialout;
    else if (failure.kind == Kind::Busy)
        text += std::string("\n") + words.busy;
    return text;
}

std::string deviceListing(const std::vector<std::string> &ports, const Words &words)
{
    return ports.empty() ? std::string(words.noDevices) : words.devicesHere + joined(ports);
}

} // namespace

// The one test for whether a device list belongs in the text. The overloads that fetch the ports
// themselves use it too, so fetching and printing agree.
bool listsDevices(Kind kind)
{
    return kind == Kind::NotFound || kind == Kind::NotATerminal;
}

std::string portAdvice(const OpenFailure &failure, Language language,
                       const std::vector<std::string> &ports)
{
    std::string text = described(failure, wordsFor(language));
    if (listsDevices(failure.kind))
        text += "\n" + deviceListing(ports, wordsFor(language));
    return text;
}

// Asks the machine for its ports only when the text will list them; for other kinds the empty
// vector is not looked at.
std::string portAdvice(const OpenFailure &failure, Language language)
{
    return portAdvice(failure, language, listsDevices(failure.kind) ? machinePorts() : std::vector<std::string>{});
}

std::string portFailureText(const std::string &fixedText, const std::vector<OpenFailure> &failures,
                            Language language, const std::vector<std::string> &ports)
{
    const Words &words = wordsFor(language);
    std::string text = fixedText;
    // Gathered over all failures so the list follows once at the end. Two missing ports give two
    // blocks and one list.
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
        // With a port /dev/ttyUSB0 the last line ends "SERIAL_COMn, e.g.
        // SERIAL_COM1=/dev/ttyUSB0"; with no ports it ends in a full stop, and front() is not
        // called on the empty vector.
        text += "\n\n" + deviceListing(ports, words) + "\n" + words.comMapping;
        // An example only with a port that is there.
        text += ports.empty() ? std::string(".") : words.forExample + std::string("SERIAL_COM1=") + ports.front();
    }
    return text;
}

std::string portFailureText(const std::string &fixedText, const std::vector<OpenFailure> &failures,
                            Language language)
{
    // Has to use the same test as the loop in the overload called below. If this one missed a
    // kind, the empty vector would be reported as a machine without serial devices.
    const bool listing = std::any_of(failures.begin(), failures.end(),
                                     [](const OpenFailure &failure) { return listsDevices(failure.kind); });
    return portFailureText(fixedText, failures, language, listing ? machinePorts() : std::vector<std::string>{});
}

std::vector<std::string> machinePorts()
{
    return portlist::devicesOf(portlist::serialPortsHere());
}

} // namespace portadvice
