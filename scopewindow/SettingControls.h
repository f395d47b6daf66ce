// The controls of the settings every scope board has, as each scope window names them, and
// an opened record's settings brought to them as the user would click them, so that every
// handler runs as usual: Stopp where a capture cycle runs, the button of the record's
// timebase, the button of its trigger source and the visible edge button when its edge is
// not the one shown. What only some boards have (channels, level) the window sets after.
#pragma once

#include "widgets/ControlPair.h"

#include <array>
#include <span>

class QAbstractButton;
class QRadioButton;

namespace record {
struct Record;
}

namespace ui {

struct SettingControls {
    QAbstractButton *stop;                       // clicked where it shows
    std::span<QRadioButton *const> timebases;    // in the order of the board's timebases
    std::array<QAbstractButton *, 3> sources;    // A, B, Ext
    ControlPair edges;                           // rising first
};

// Throws std::invalid_argument, after Stopp, for a timebase the record's board has not.
void clickSettingsOf(const record::Record &opened, const SettingControls &controls);

} // namespace ui
