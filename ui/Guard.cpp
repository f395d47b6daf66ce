/*
 * Runs a handler and turns whatever it throws into an error message, so the exception does not
 * reach Qt's event loop.
 */
#include "Guard.h"

#include "Messages.h"

#include <exception>

namespace ui {

bool guarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unbekannter Fehler."));
    }
    return false;
}

} // namespace ui
