// What the scopes do with their records beyond looking at them, in one place for both:
// the context menu of the drawing area and its shortcuts,
//
//   "Aufnahme speichern…" Ctrl+S   the shown record as a record file (atomic)
//   "Aufnahme öffnen…"    Ctrl+O   a record file of this board, read strictly, then shown
//   "Bild speichern…"     Ctrl+Shift+S  the drawing area as PNG, pixel for pixel (atomic)
//   "Bild kopieren"       Ctrl+C   the same image to the clipboard
//   "Messwerte"           Ctrl+M   opens or closes the measurement window
//   "Spektrum"            Ctrl+F   opens or closes the spectrum window
//   "XY-Darstellung"      Ctrl+Y   opens or closes the XY view
//
// and the tool windows and cursors that read values off the shown samples; a closed tool
// window computes nothing. The window tells it when the shown record or span changed; to
// show an opened record it calls the window's `applyRecord`, which sets the controls as if
// clicked and draws. Failures show the error box (path and reason, or the file's line);
// the window then stays as it was.
#pragma once

#include "scopewindow/ShownSamples.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QWidget;

namespace ui {

class CursorOverlay;
class MeasurementWindow;
class PaintBox;
class FrequencyWindow;
class ToolWindow;
class XyWindow;

class RecordActions : public QObject {
public:
    // `applyRecord` shows a record read from a file; it may throw, which ends the opening
    // with the error box.
    RecordActions(QWidget &window, PaintBox &area, QLabel &statusLine, ScopeView view,
                  std::function<void(const record::Record &)> applyRecord);

    // After a capture, an opened file or a scroll: enables saving, updates the open tool
    // windows and the cursors.
    void shownChanged();

    // The actions' handlers; each runs inside the error guard of its action.
    void saveRecord();
    void openRecord();
    void savePicture();
    void copyPicture();
    void toggleMeasurements();
    void toggleSpectrum();
    void toggleXy();

    // The proposed file name for the shown record: "tarnel-2026-12-16-145502.csv", with a
    // tag "tarnel-2026-12-16-145502-spektrum.png".
    QString proposedName(const QString &suffix, const QString &tag = {}) const;

    QAction *saveRecordAction = nullptr;
    QAction *openRecordAction = nullptr;
    QAction *savePictureAction = nullptr;
    QAction *copyPictureAction = nullptr;
    QAction *measurementsAction = nullptr;
    QAction *spectrumAction = nullptr;
    QAction *xyAction = nullptr;

    // The tool windows, each built when it is first asked for: a scope opens faster without
    // windows it may never show.
    MeasurementWindow &measurementWindow();
    FrequencyWindow &frequencyWindow();
    XyWindow &xyWindow();
    CursorOverlay &cursors() const { return *m_cursors; }

private:
    QAction *addAction(const char *objectName, const char *text, QKeySequence shortcut,
                       void (RecordActions::*handler)());
    QAction *addToolAction(const char *objectName, const char *text, QKeySequence shortcut,
                           void (RecordActions::*handler)());
    // A tool window just built: its close button unticks `action`, and `actions` work in it.
    void adopt(ToolWindow &tool, QAction &action, const QList<QAction *> &actions);
    // Opens the tool window beside the scope, after `prepare` where given, or closes it.
    void toggle(ToolWindow &tool, QAction &action, const std::function<void()> &prepare);

    QWidget &m_window;
    PaintBox &m_area;
    QLabel &m_statusLine;
    ScopeView m_view;
    std::function<void(const record::Record &)> m_applyRecord;
    MeasurementWindow *m_measurements = nullptr;
    FrequencyWindow *m_spectrum = nullptr;
    XyWindow *m_xy = nullptr;
    CursorOverlay *m_cursors;
};

// The status line after opening: "Datei tarnel-….csv, aufgenommen 16.12.2026 14:55:02 UTC",
// followed by the reply status when the reply of that capture was short or too long.
QString openedRecordText(const QString &fileName, const record::Record &shown);

} // namespace ui
