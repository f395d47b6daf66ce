/*
 * Turns a scope capture's named options into ScopeSettings under the rules of the given board.
 * optionNames derives the valid options from the header keys the board carries, and applyOption
 * consults it through hasOption before looking at a value. A caller starts from defaultSettings
 * and applies one option at a time. The timebase is stored as an index into the board's table, the
 * same form defaultTimeoutMs takes.
 */
#include "board/CaptureOptions.h"

#include "text/Decimal.h"
#include "text/Quoted.h"

#include <cmath>

namespace board {
namespace {

constexpr int kTimeoutMarginMs = 2000;

constexpr std::string_view kTimebase = "timebase";
constexpr std::string_view kSource = "source";
constexpr std::string_view kEdge = "edge";
constexpr std::string_view kChannels = "channels";
constexpr std::string_view kLevel = "level";

} // namespace

ScopeSettings defaultSettings(const ScopeBoard &board)
{
    // Timebase, source and edge keep the initial values of ScopeSettings; just these two depend on
    // the board.
    ScopeSettings settings;
    settings.channels = board.channels;
    settings.level = board.startLevel;
    return settings;
}

std::vector<std::string_view> optionNames(const ScopeBoard &board)
{
    std::vector<std::string_view> names{kTimebase, kSource, kEdge};
    if (board.carries(HeaderKey::Channels))
        names.push_back(kChannels);
    if (board.carries(HeaderKey::Level))
        names.push_back(kLevel);
    return names;
}

bool hasOption(const ScopeBoard &board, std::string_view name)
{
    for (const std::string_view option : optionNames(board))
        if (option == name)
            return true;
    return false;
}

// Each value is checked before it is stored, so a refusal leaves `settings` as it was, including
// what earlier options set.
std::optional<std::string> applyOption(const ScopeBoard &board, std::string_view name, std::string_view value,
                                       ScopeSettings &settings)
{
    if (!hasOption(board, name))
        return std::string(board.name) + " has no option " + text::quoted(name);
    if (name == kTimebase) {
        const std::optional<int> index = findTimebase(board, value);
        if (!index)
            return text::quoted(value) + " is not a timebase of " + std::string(board.name) + " ("
                   + timebaseList(board) + ")";
        settings.timebase = *index;
    } else if (name == kSource) {
        if (value == "a")
            settings.source = TriggerSource::A;
        else if (value == "b")
            settings.source = TriggerSource::B;
        else if (value == "ext")
            settings.source = TriggerSource::Ext;
        else
            return text::quoted(value) + " is not a, b or ext";
    } else if (name == kEdge) {
        if (value == "rising")
            settings.edge = Edge::Rising;
        else if (value == "falling")
            settings.edge = Edge::Falling;
        else
            return text::quoted(value) + " is not rising or falling";
    } else if (name == kChannels) {
        if (value != "1" && value != "2")
            return text::quoted(value) + " is not 1 or 2";
        // Just "1" and "2" get this far, so anything but "1" means two channels.
        settings.channels = value == "1" ? 1 : 2;
    } else if (name == kLevel) {
        // Leading zeros pass, so "007" sets 7, while "256" is refused by the range check.
        const std::optional<int> level = text::parseDecimal(value, text::LeadingZeros::Allowed);
        if (!level || *level < 0 || *level > 255)
            return text::quoted(value) + " is not a level from 0 to 255";
        settings.level = *level;
    }
    return std::nullopt;
}

// A caption without '/' comes back whole, because find then gives npos. The result is a view into
// the caption and is valid only as long as its text.
std::string_view shortForm(std::string_view caption)
{
    return caption.substr(0, caption.find('/'));
}

// The match is exact, including case; if two captions shared a short form, the earlier entry would
// win.
std::optional<int> findTimebase(const ScopeBoard &board, std::string_view name)
{
    for (std::size_t i = 0; i < board.timebases.size(); ++i) {
        const std::string_view caption = board.timebases[i].caption;
        if (name == caption || name == shortForm(caption))
            return int(i);
    }
    return std::nullopt;
}

std::string timebaseList(const ScopeBoard &board)
{
    std::string list;
    for (const Timebase &timebase : board.timebases) {
        if (!list.empty())
            list += ", ";
        list += shortForm(timebase.caption);
    }
    return list;
}

// `timebase` must be a valid index into the board's table, as findTimebase gives; it is not
// checked here. A recording of 0.3 ms rounds up to 1 and gives 2001 ms.
int defaultTimeoutMs(const ScopeBoard &board, int timebase)
{
    const double recordingMs =
        board.samplesPerChannel * board.timebases[std::size_t(timebase)].secondsPerSample() * 1000;
    return int(std::ceil(recordingMs)) + kTimeoutMarginMs;
}

} // namespace board
