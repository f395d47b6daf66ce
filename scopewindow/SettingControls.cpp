/*
 * Replays an opened record's common settings as button clicks, after stopping the cycle if its
 * button shows.
 */
#include "scopewindow/SettingControls.h"

#include "record/Record.h"
#include "record/Timebases.h"

#include <QRadioButton>

#include <stdexcept>

namespace ui {

void clickSettingsOf(const record::Record &opened, const SettingControls &controls)
{
    if (!controls.stop->isHidden())
        controls.stop->click();
    const std::optional<int> timebase = record::timebaseIndex(*opened.board, opened.timebase);
    // Checked before any setting is clicked: an unknown timebase, or one without a button here,
    // leaves timebase, source and edge untouched.
    if (!timebase || std::size_t(*timebase) >= controls.timebases.size())
        throw std::invalid_argument("unknown timebase " + opened.timebase);
    controls.timebases[std::size_t(*timebase)]->click();
    controls.sources[std::size_t(opened.triggerSource)]->click();
    controls.edges.clickTo(opened.edge == board::Edge::Rising);
}

} // namespace ui
