// The box for a port that did not open: the window's fixed text, and beneath it why and
// what to do, in the program's language.
#pragma once

#include "portadvice/PortAdvice.h"

#include <vector>

namespace ui {

// Shows `fixedText` (UTF-8) with the advice for each failure in a message box.
void showPortFailure(const char *fixedText, const std::vector<OpenFailure> &failures,
                     portadvice::Language language);

} // namespace ui
