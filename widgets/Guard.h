// Every event handler of the programs runs inside this guard: an error ends the rest of
// the handler and is shown in the error box, then the program goes on. One box at a time:
// failures while it is open show none, and a control that repeats is released when it
// opens.
#pragma once

#include <functional>

namespace ui {

// Runs `handler`; any exception it throws is shown with showError(what()) unless an error
// box is open already. Returns false when the handler failed.
bool guarded(const std::function<void()> &handler);

// Wraps a handler for a signal connection: connect(button, &QPushButton::clicked, this,
// ui::guard(this, &TForm1::StartClick)).
template <typename Object, typename Handler>
auto guard(Object *object, Handler handler)
{
    return [object, handler] { guarded([object, handler] { (object->*handler)(); }); };
}

} // namespace ui
