// Stand-ins for the classic desktop faces the windows ask for. Where "MS Sans Serif" is
// not installed, the font configuration turns it into whatever face it likes best, often
// a wide one that no longer fits the controls laid out for it; "Arial" resolves to a sans
// face of close widths.
#pragma once

#include <QString>

namespace ui {

// `family` itself when it is installed, else its stand-in (or itself when it has none).
QString fontFamily(const QString &family);

} // namespace ui
