// Qt's own texts -- the buttons and labels of its file dialogs and message boxes -- in the
// language of the program's windows: German in the scopes, English in the panel, whatever
// language the desktop is set to.
#pragma once

#include "portadvice/PortAdvice.h"

namespace ui {

// Makes `language` the locale of Qt's own texts and installs Qt's translation for it,
// replacing one installed before (English, Qt's own, needs none). Call it once the
// application object exists. False when Qt's translation for it was not found: Qt's texts
// then stay in English.
bool useWindowLanguage(portadvice::Language language);

} // namespace ui
