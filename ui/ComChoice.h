// The scopes' "Com" radio group: its two items, the mode strings that open their ports,
// what is said when one does not open, and the chain a pick of the user runs.
#pragma once

#include <array>
#include <functional>

class SerialLine;

namespace ui {

struct ComPort {
    const char *item;      // the radio group's item
    const char *mode;      // OPENCOM's mode string
    const char *failure;   // message when the item's port does not open
};

inline constexpr std::array<ComPort, 2> kComPorts{{
    {"Com1", "COM1,38400,N,8,1", "Öffnen der Com1 fehlgeschlagen"},
    {"Com2", "COM2,38400,N,8,1", "Öffnen der Com2 fehlgeschlagen"},
}};

// Start-up message when neither port opens.
inline constexpr const char *kNoComOpened = "Öffnen der Com fehlgeschlagen";

// The marked item of the group, and the user's pick of one. The window keeps its radio
// buttons; `showMarked` checks the button of an item that becomes marked.
class ComChoice {
public:
    ComChoice(SerialLine &line, int markedItem, std::function<void(int item)> showMarked);

    int markedItem() const { return m_markedItem; }

    // Marks `item` and shows it, opening nothing.
    void mark(int item);

    // A pick of the user. A pick of the marked item does nothing. Otherwise marks it and
    // opens its port; on failure says so, marks the other item and opens that port once
    // more: when that fails too, says so and stops there, instead of swinging between the
    // two for ever.
    void pick(int item);

private:
    bool openMarked();

    SerialLine &m_line;
    int m_markedItem;
    std::function<void(int item)> m_showMarked;
};

} // namespace ui
