// Modal message boxes with one OK button and the program's name as their title, reached
// through one seam so that tests can record them instead of showing them.
#pragma once

#include <QString>

namespace ui {

enum class MessageIcon { None, Stop };

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the box and returns once the user has confirmed it.
    virtual void present(MessageIcon icon, const QString &title, const QString &text) = 0;
};

// A plain message, e.g. a port that did not open.
void showMessage(const QString &text);
// The error box of a failed handler: stop icon.
void showError(const QString &text);
// True while one of the boxes above is open (its own event loop may run timers meanwhile).
bool messageOpen();
// True while an error box is open.
bool errorOpen();
// Routes every box to `presenter` (tests); nullptr restores the real modal box.
void setMessagePresenter(MessagePresenter *presenter);

} // namespace ui
