// The scopes' "Com" radio group: its two items, the mode strings that open their ports,
// what is said when one does not open, and the chain a pick of the user runs.
#pragma once

#include "serial/PortBackend.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

class LineThread;

struct ComPort {
    const char *item;      // the radio group's item
    const char *port;      // the start of OPENCOM's mode string; the board's line mode follows
    const char *failure;   // message when the item's port does not open
    int number;            // n of "COMn"
};

inline constexpr std::array<ComPort, 2> kComPorts{{
    {"Com1", "COM1", "Öffnen der Com1 fehlgeschlagen", 1},
    {"Com2", "COM2", "Öffnen der Com2 fehlgeschlagen", 2},
}};

// Start-up message when neither port opens.
inline constexpr const char *kNoComOpened = "Öffnen der Com fehlgeschlagen";

// What the opens of one pick gave: the picked port, and the other one if that failed.
struct PickOutcome {
    bool pickedOpened = false;
    bool otherOpened = false;
    std::array<OpenFailure, 2> failures;   // by item, for those that failed
};

// The marked item of the group, and the user's pick of one. The window keeps its radio
// buttons; `showMarked` checks the button of an item that becomes marked. The opens run
// on the line thread.
class ComChoice {
public:
    // `lineMode` follows the port's name in the mode strings: the board's ",38400,N,8,1".
    ComChoice(LineThread &line, std::string_view lineMode, int markedItem,
              std::function<void(int item)> showMarked);

    int markedItem() const { return m_markedItem; }

    // Marks `item` and shows it, opening nothing.
    void mark(int item);

    // The start-up's opens, made before the window shows: `first`'s port, else the other
    // one's. The item whose port opened is marked, `first` when neither did, and then the
    // box names both failures.
    void openAtStart(int first);

    // A pick of the user. A pick of the marked item does nothing. Otherwise marks it and
    // opens its port; on failure says so, marks the other item and opens that port once
    // more: when that fails too, says so and stops there, instead of swinging between the
    // two for ever. Both opens are one exchange on the line thread; the messages and the
    // mark follow when it has ended.
    void pick(int item);

    // The marked item's port opened again, as a pick of it would, with the same messages
    // and fallback: its device has changed.
    void reopen();

private:
    void open(int item);
    // Opens `item`'s port and waits for the result. True when it opened; else `failure`
    // says why.
    bool openNow(int item, OpenFailure &failure);
    void showOutcome(int picked, const PickOutcome &outcome);

    LineThread &m_line;
    std::array<std::string, 2> m_modes;   // OPENCOM's mode string, by item
    int m_markedItem;
    std::function<void(int item)> m_showMarked;
};

} // namespace ui
