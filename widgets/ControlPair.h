// A setting with two states shown by two controls at the same place, of which exactly one
// is visible (Start and Stopp, the channel mode, the edge buttons): a click on the visible
// one switches to the other state, and its handler shows the other control in its place.
//
//   const ui::ControlPair edge{SteigendeFlanke, FalledeFlanke};   // rising shows first
//   edge.show(false);      // SteigendeFlanke's handler: falling, FalledeFlanke in its place
//   edge.clickTo(true);    // rising as the user gets there: FalledeFlanke is clicked
#pragma once

class QAbstractButton;

namespace ui {

struct ControlPair {
    QAbstractButton *first;    // visible in the first state
    QAbstractButton *second;   // visible in the second

    // Hides the control shown and shows the one of the state in its place.
    void show(bool firstState) const;
    // Whether the control of the first state is the one shown.
    bool firstShown() const;
    // Gets to a state as the user does: clicks the visible control when the pair shows the
    // other state, and does nothing when it shows this one.
    void clickTo(bool firstState) const;
};

} // namespace ui
