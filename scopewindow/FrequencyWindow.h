// "Spektrum": a tool window beside a scope with the spectrum of each shown channel over the
// whole record (FrequencyPlot), a choice of the window function (Hann at first), and
// frequency cursors: a drag sets two lines whose frequencies and Δf the line under the
// picture shows; they stay until a click clears them. Hovering shows the frequency and the
// levels under the pointer. A drag with Shift held zooms to the frequencies it spans, the
// wheel zooms in and out around the pointer, and "Ganzes Spektrum" (button, context menu,
// Ctrl+0) shows the whole spectrum again; "Logarithmische Frequenzachse" spaces the axis
// by decades. The peaks in the corner are those within the frequencies shown. "Bild
// speichern…" (context menu, Ctrl+Shift+S here) writes the picture as shown. Nothing is
// computed while the window is closed.
#pragma once

#include "measure/Fourier.h"
#include "scopewindow/FrequencyPlot.h"
#include "scopewindow/ShownSamples.h"
#include "widgets/ToolWindow.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QCheckBox;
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
    QCheckBox &logarithmicAxis() const { return *m_logarithmic; }
    QString readout() const;
    // What the picture says in place of spectra ("Keine Aufnahme" and the like); empty
    // while it shows them.
    const QString &message() const { return m_message; }
    // The frequencies the picture shows now.
    const frequencyplot::FrequencyAxis &axis() const { return m_axis; }
    // The peak of channel 0 (A) or 1 (B) within them, as the corner names it.
    std::optional<measure::SpectralPeak> shownPeak(int channel) const;
    // Shows the frequencies from lowHertz to highHertz (kept within the spectrum, and at
    // least a few bins wide); the whole spectrum when they cover it.
    void zoomTo(double lowHertz, double highHertz);

    QAction *savePictureAction = nullptr;
    QAction *wholeSpectrumAction = nullptr;

private:
    // Draws the spectra computed last over the frequencies chosen.
    void redraw();
    void updateReadout();
    void zoomAround(int column, double factor);
    double nyquistHertz() const;
    double binHertz() const;
    // The whole spectrum on the axis chosen: from 0 Hz, or from the first bin when
    // logarithmic.
    frequencyplot::FrequencyAxis wholeAxis() const;

    ScopeView m_view;
    PaintBox *m_plot;
    QComboBox *m_windowChoice;
    QCheckBox *m_logarithmic;
    QLabel *m_readout;
    CursorPair *m_cursors;
    std::array<std::optional<measure::ChannelSpectrum>, 2> m_spectra;
    double m_secondsPerSample = 0;
    QString m_message;   // what the picture says instead of spectra
    // The frequencies chosen by a zoom; none while the whole spectrum is shown.
    std::optional<std::pair<double, double>> m_zoom;
    frequencyplot::FrequencyAxis m_axis;
};

// The texts under the picture: the two cursors and Δf; the frequency and levels at a column.
QString frequencyCursorText(double fromHertz, double toHertz);
QString frequencyHoverText(double hertz, const std::array<std::optional<measure::ChannelSpectrum>, 2> &spectra);

} // namespace ui
