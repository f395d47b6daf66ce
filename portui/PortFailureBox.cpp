/*
 * Has the advice for the failed opens put into words and shows it in one message box.
 */
#include "portui/PortFailureBox.h"

#include "widgets/Messages.h"

#include <QString>

namespace ui {

void showPortFailure(const char *fixedText, const std::vector<OpenFailure> &failures,
                     portadvice::Language language)
{
    showMessage(QString::fromStdString(portadvice::portFailureText(fixedText, failures, language)));
}

} // namespace ui
