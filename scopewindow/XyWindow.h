// "XY-Darstellung": a tool window beside a scope with channel B against channel A over the
// samples the scope shows (XyPlot), redrawn with every capture, opened file and scroll.
// "Bild speichern…" (context menu, Ctrl+Shift+S here) writes the picture as shown. Nothing
// is drawn while the window is closed.
#pragma once

#include "scopewindow/ShownSamples.h"
#include "widgets/ToolWindow.h"

#include <functional>

class QAction;

namespace ui {

class PaintBox;

class XyWindow : public ToolWindow {
public:
    // `pictureName` proposes the file name of "Bild speichern…".
    XyWindow(QWidget *scope, ScopeView view, std::function<QString()> pictureName);

    // Redraws from the shown record, while the window is open.
    void refresh() override;

    PaintBox &plot() const { return *m_plot; }
    QAction *savePictureAction = nullptr;

private:
    ScopeView m_view;
    PaintBox *m_plot;
};

} // namespace ui
