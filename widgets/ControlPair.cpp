/*
 * Keeps a two-state setting in the visibility of two buttons, with no variable beside it.
 */
#include "widgets/ControlPair.h"

#include <QAbstractButton>

namespace ui {

void ControlPair::show(bool firstState) const
{
    (firstState ? second : first)->hide();
    (firstState ? first : second)->show();
}

bool ControlPair::firstShown() const
{
    // Unlike isVisible(), isHidden() also answers correctly before the parent window is shown.
    return !first->isHidden();
}

void ControlPair::clickTo(bool firstState) const
{
    if (firstShown() != firstState)
        (firstShown() ? first : second)->click();
}

} // namespace ui
