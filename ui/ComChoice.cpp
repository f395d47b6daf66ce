/*
 * Keeps one of two ports marked and opens it on the serial line; a pick marks first and opens
 * second, because openMarked() works on the marked item.
 */
#include "ComChoice.h"

#include "PortFailure.h"
#include "SerialLine.h"

#include <utility>

namespace ui {

ComChoice::ComChoice(SerialLine &line, int markedItem, std::function<void(int item)> showMarked)
    : m_line(line), m_markedItem(markedItem), m_showMarked(std::move(showMarked))
{
}

void ComChoice::mark(int item)
{
    m_markedItem = item;
    m_showMarked(item);
}

void ComChoice::pick(int item)
{
    if (item == m_markedItem)
        return;
    mark(item);
    if (openMarked())
        return;
    // 1 - item turns 0 into 1 and 1 into 0. The result of the second attempt is not needed:
    // openMarked() has reported a failure itself, and the mark stays here.
    mark(1 - item);
    openMarked();
}

bool ComChoice::openMarked()
{
    const ComPort &port = kComPorts[m_markedItem];
    if (m_line.OPENCOM(port.mode) != 0)
        return true;
    showPortFailure(port.failure, {m_line.lastOpenFailure()}, portadvice::Language::German);
    return false;
}

} // namespace ui
