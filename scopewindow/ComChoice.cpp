#include "scopewindow/ComChoice.h"

#include "portui/LineThread.h"
#include "portui/PortFailureBox.h"
#include "serial/SerialLine.h"

#include <utility>

namespace ui {

ComChoice::ComChoice(LineThread &line, std::string_view lineMode, int markedItem,
                     std::function<void(int item)> showMarked)
    : m_line(line), m_markedItem(markedItem), m_showMarked(std::move(showMarked))
{
    for (std::size_t item = 0; item < kComPorts.size(); ++item)
        m_modes[item] = kComPorts[item].port + std::string(lineMode);
}

void ComChoice::mark(int item)
{
    m_markedItem = item;
    m_showMarked(item);
}

bool ComChoice::openNow(int item, OpenFailure &failure)
{
    const auto [opened, why] = m_line.runNow([mode = m_modes[item]](SerialLine &line) {
        const bool opened = line.OPENCOM(mode) != 0;
        return std::pair{opened, opened ? OpenFailure{} : line.lastOpenFailure()};
    });
    failure = why;
    return opened;
}

void ComChoice::openAtStart(int first)
{
    mark(first);
    std::array<OpenFailure, 2> failures;
    if (openNow(first, failures[0]))
        return;
    const int other = 1 - first;
    if (openNow(other, failures[1]))
        mark(other);
    else
        showPortFailure(kNoComOpened, {failures[0], failures[1]}, portadvice::Language::German);
}

void ComChoice::pick(int item)
{
    if (item != m_markedItem)
        open(item);
}

void ComChoice::reopen()
{
    open(m_markedItem);
}

void ComChoice::open(int item)
{
    mark(item);
    m_line.post(
        [item, modes = m_modes](SerialLine &line) {
            PickOutcome outcome;
            outcome.pickedOpened = line.OPENCOM(modes[item]) != 0;
            if (outcome.pickedOpened)
                return outcome;
            outcome.failures[item] = line.lastOpenFailure();
            const int other = 1 - item;
            outcome.otherOpened = line.OPENCOM(modes[other]) != 0;
            if (!outcome.otherOpened)
                outcome.failures[other] = line.lastOpenFailure();
            return outcome;
        },
        [this, item](const PickOutcome &outcome, const LineState &) { showOutcome(item, outcome); });
}

void ComChoice::showOutcome(int picked, const PickOutcome &outcome)
{
    if (outcome.pickedOpened)
        return;
    showPortFailure(kComPorts[picked].failure, {outcome.failures[picked]},
                    portadvice::Language::German);
    mark(1 - picked);
    if (!outcome.otherOpened)
        showPortFailure(kComPorts[1 - picked].failure, {outcome.failures[1 - picked]},
                        portadvice::Language::German);
}

} // namespace ui
