// The windows ask for the fonts of the desktop they were designed on ("MS Sans Serif",
// "Arial", "MS Serif"). Where those are missing, Qt takes the substitutes named here, which
// keep about their widths, before any wider default face, so captions fit their controls.
#pragma once

namespace ui {

// Registers the substitutes with Qt; call once after the application object exists. On
// Windows without the design faces (Wine), it also has the substitutes drawn smoothed at
// their own widths, as on Linux.
void substituteDesignFonts();

} // namespace ui
