// "Spektrum": a tool window beside a scope with the spectrum of each shown channel over the
// whole record (FrequencyPlot), a choice of the window function (Hann at first), and
// frequency cursors: a drag sets two lines whose frequencies and Δf the line under the
// picture shows; they stay until a click clears them. Hovering shows the frequency and the
// levels under the pointer. "Bild speichern…" (context menu, Ctrl+Shift+S here) writes the
// picture as shown. Nothing is computed while the window is closed.
#pragma once

#include "ShownSamples.h"
#include "Fourier.h"
#include "ToolWindow.h"

#include <array>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;

namespace ui {

class CursorPair;
class PaintBox;

class FrequencyWindow : public ToolWindow {
public:
    // `pictureName` proposes the file name of "Bild speichern…".
    FrequencyWindow(QWidget *scope, ScopeView view, std::function<QString()> pictureName);

    // Recomputes and redraws from the shown record, while the window is open.
    void refresh() override;

    measure::WindowFunction windowFunction() const;
    // The spectrum of channel 0 (A) or 1 (B) as last drawn; nullopt when not shown.
    const std::optional<measure::ChannelSpectrum> &spectrum(int channel) const;
    PaintBox &plot() const { return *m_plot; }
    QComboBox &windowChoice() const { return *m_windowChoice; }
    CursorPair &cursors() const { return *m_cursors; }
    QString readout() const;

    QAction *savePictureAction = nullptr;

private:
    void updateReadout();
    double nyquistHertz() const;

    ScopeView m_view;
    PaintBox *m_plot;
    QComboBox *m_windowChoice;
    QLabel *m_readout;
    CursorPair *m_cursors;
    std::array<std::optional<measure::ChannelSpectrum>, 2> m_spectra;
    double m_secondsPerSample = 0;
};

// The texts under the picture: the two cursors and Δf; the frequency and levels at a column.
QString frequencyCursorText(double fromHertz, double toHertz);
QString frequencyHoverText(double hertz, const std::array<std::optional<measure::ChannelSpectrum>, 2> &spectra);

} // namespace ui
