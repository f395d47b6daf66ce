// The font configuration on Linux, which the first window's text waits for.
#pragma once

namespace ui {

// Called at the start of main, before the QApplication is made. Reading the configuration
// (some sixty XML files) takes longer than building a window; a thread of its own does it
// while the program connects to the display, and Qt finds it read when the window first
// measures a text. Nothing happens on Windows, whose fonts come from the system.
void startReadingFontConfiguration();

} // namespace ui
