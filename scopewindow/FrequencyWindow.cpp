/*
 * Shows the spectra of the shown record's channels over a frequency axis that can be zoomed, with
 * cursors and a readout. refresh() reads the record, computes the spectra and the message and ends
 * in redraw(), which derives m_axis from the whole spectrum and the zoom, then paints, places the
 * cursors and updates the readout. Conversions between columns and hertz go by m_axis, so it has
 * to be set before anything is drawn or measured. The zoom and the cursors are kept in hertz and
 * can therefore outlast a change of record or axis.
 */
#include "scopewindow/FrequencyWindow.h"

#include "measure/Format.h"
#include "measure/PeakWithin.h"
#include "scopewindow/CursorPair.h"
#include "scopewindow/PictureFile.h"
#include "scopewindow/ZoomGesture.h"
#include "widgets/Colors.h"
#include "widgets/PaintBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr const char *kSeparator = "   ";
// A zoom shows at least this many bins, so that a peak keeps its shape.
constexpr double kLeastZoomBins = 4;

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

QString caption(measure::WindowFunction window)
{
    const std::string_view name = measure::windowCaption(window);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

QString frequencyCursorText(double fromHertz, double toHertz)
{
    // The difference keeps its sign: a drag from 2000 Hz to the left down to 1500 Hz gives -500
    // Hz.
    return QStringList{QStringLiteral("f1 = ") + text(measure::formatHertz(fromHertz)),
                       QStringLiteral("f2 = ") + text(measure::formatHertz(toHertz)),
                       QString::fromUtf8("Δf = ") + text(measure::formatHertz(toHertz - fromHertz))}
        .join(QString::fromLatin1(kSeparator));
}

QString frequencyHoverText(double hertz, const std::array<std::optional<measure::ChannelSpectrum>, 2> &spectra)
{
    QStringList parts{QStringLiteral("f = ") + text(measure::formatHertz(hertz))};
    const char *names[] = {"A = ", "B = "};
    for (std::size_t channel = 0; channel < spectra.size(); ++channel) {
        const auto &spectrum = spectra[channel];
        // Without any level the upper bound of the clamp below would be -1, under its lower one.
        if (!spectrum || spectrum->dbfs.empty())
            continue;
        // The nearest bin is named, not an interpolated level: with bins 100 Hz apart, 260 Hz
        // reads bin 3. The clamp keeps a frequency beyond the last bin on that bin.
        const long bin = std::clamp(std::lround(hertz / spectrum->binHertz), 0L,
                                    long(spectrum->dbfs.size()) - 1);
        parts << QString::fromLatin1(names[channel])
                     + text(measure::formatDbfs(spectrum->dbfs[std::size_t(bin)]));
    }
    return parts.join(QString::fromLatin1(kSeparator));
}

FrequencyWindow::FrequencyWindow(QWidget *scope, ScopeView view, std::function<QString()> pictureName)
    : ToolWindow(scope, QStringLiteral("Spektrum")), m_view(std::move(view))
{
    auto *layout = new QVBoxLayout(this);
    // The window takes the size its layout asks for and can't be resized, in keeping with the
    // fixed size of the picture.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *choiceRow = new QHBoxLayout;
    auto *choiceLabel = new QLabel(QStringLiteral("Fenster:"), this);
    m_windowChoice = new QComboBox(this);
    m_windowChoice->setObjectName(QStringLiteral("windowFunction"));
    for (const measure::WindowFunction window : measure::kWindowFunctions)
        m_windowChoice->addItem(caption(window), int(window));
    m_windowChoice->setCurrentIndex(m_windowChoice->findData(int(measure::kDefaultWindow)));
    choiceLabel->setBuddy(m_windowChoice);
    choiceRow->addWidget(choiceLabel);
    choiceRow->addWidget(m_windowChoice);
    choiceRow->addSpacing(12);
    m_logarithmic = new QCheckBox(QStringLiteral("Logarithmische Frequenzachse"), this);
    m_logarithmic->setObjectName(QStringLiteral("logarithmicAxis"));
    choiceRow->addWidget(m_logarithmic);
    choiceRow->addStretch();
    auto *whole = new QToolButton(this);
    choiceRow->addWidget(whole);
    layout->addLayout(choiceRow);

    m_plot = new PaintBox(frequencyplot::kImageSize, Qt::white, this);
    m_plot->setObjectName(QStringLiteral("spectrumPlot"));
    layout->addWidget(m_plot);
    m_readout = new QLabel(this);
    m_readout->setObjectName(QStringLiteral("spectrumReadout"));
    m_readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_readout->setIndent(4);
    // Keeps the row's height while the readout is empty, so that the window doesn't change size as
    // the pointer comes and goes.
    m_readout->setMinimumHeight(m_readout->fontMetrics().height() + 6);
    layout->addWidget(m_readout);

    using namespace frequencyplot;
    // The functions read m_axis when they are called, so the cursors follow a new axis as soon as
    // rescale() runs.
    m_cursors = new CursorPair(*m_plot, {[this](int column) { return hertzAtColumn(column, m_axis); },
                                         [this](double hertz) { return columnOfHertz(hertz, m_axis); },
                                         [this] { return m_axis.valid(); }});
    m_cursors->onChanged = [this] { updateReadout(); };
    // After the cursors, so that a Shift drag reaches the zoom first.
    auto *zoom = new ZoomGesture(*m_plot, kPlotTop, kPlotHeight + 1);
    zoom->onRange = [this](int from, int to) {
        if (m_axis.valid())
            zoomTo(hertzAtColumn(from, m_axis), hertzAtColumn(to, m_axis));
    };
    zoom->onWheel = [this](int column, double factor) { zoomAround(column, factor); };

    savePictureAction = addSavePictureAction(*this, *m_plot, std::move(pictureName));
    wholeSpectrumAction = new QAction(QStringLiteral("Ganzes Spektrum"), this);
    wholeSpectrumAction->setObjectName(QStringLiteral("wholeSpectrum"));
    wholeSpectrumAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    wholeSpectrumAction->setShortcutContext(Qt::WindowShortcut);
    wholeSpectrumAction->setToolTip(QStringLiteral("Ganzes Spektrum (Strg+0). Zoomen: mit gedrückter "
                                                   "Umschalttaste ziehen oder das Mausrad drehen"));
    addAction(wholeSpectrumAction);
    m_plot->addAction(wholeSpectrumAction);
    whole->setDefaultAction(wholeSpectrumAction);
    connect(wholeSpectrumAction, &QAction::triggered, this, [this] {
        m_zoom.reset();
        redraw();
    });

    // Connected after the choice has been filled and set to its default, so that neither calls
    // refresh() during construction. Another window function changes the levels and needs new
    // spectra; the kind of axis only changes where they are drawn.
    connect(m_windowChoice, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(m_logarithmic, &QCheckBox::toggled, this, [this] { redraw(); });
}

measure::WindowFunction FrequencyWindow::windowFunction() const
{
    return measure::WindowFunction(m_windowChoice->currentData().toInt());
}

const std::optional<measure::ChannelSpectrum> &FrequencyWindow::spectrum(int channel) const
{
    // The channel is 0 for A or 1 for B and isn't checked.
    return m_spectra[std::size_t(channel)];
}

QString FrequencyWindow::readout() const
{
    return m_readout->text();
}

double FrequencyWindow::nyquistHertz() const
{
    // Half the sample rate: 1 µs per sample gives 500 kHz. The 0 without a record makes the axis
    // invalid.
    return m_secondsPerSample > 0 ? 1 / (2 * m_secondsPerSample) : 0;
}

double FrequencyWindow::binHertz() const
{
    for (const auto &spectrum : m_spectra)
        if (spectrum && spectrum->binHertz > 0)
            return spectrum->binHertz;
    return 0;
}

frequencyplot::FrequencyAxis FrequencyWindow::wholeAxis() const
{
    const bool logarithmic = m_logarithmic->isChecked();
    // A logarithmic axis can't begin at 0 Hz, so it begins at the first bin above it. Without a
    // spectrum binHertz() is 0 and such an axis is invalid, while an even one still gets its grid.
    return {logarithmic ? binHertz() : 0, nyquistHertz(), logarithmic};
}

std::optional<measure::SpectralPeak> FrequencyWindow::shownPeak(int channel) const
{
    const auto &spectrum = m_spectra[std::size_t(channel)];
    if (!spectrum || !m_axis.valid())
        return std::nullopt;
    // The search covers the shown axis only, so zooming can change which peak is named.
    return measure::peakWithin(*spectrum, m_axis.lowHertz, m_axis.highHertz);
}

void FrequencyWindow::zoomTo(double lowHertz, double highHertz)
{
    const frequencyplot::FrequencyAxis whole = wholeAxis();
    if (!whole.valid())
        return;
    // At least a few bins, widened about the middle, and within the spectrum.
    const double least = std::min(kLeastZoomBins * binHertz(), whole.highHertz - whole.lowHertz);
    if (highHertz - lowHertz < least) {
        const double middle = (lowHertz + highHertz) / 2;
        lowHertz = middle - least / 2;
        highHertz = middle + least / 2;
    }
    // A range over an edge is shifted inwards, not cut, to keep its span. With a spectrum from 0
    // Hz and bins of 500 Hz, a request for 100 to 300 Hz is widened to -800 to 1200 Hz and then
    // moved to 0 to 2000 Hz.
    if (lowHertz < whole.lowHertz) {
        highHertz += whole.lowHertz - lowHertz;
        lowHertz = whole.lowHertz;
    }
    if (highHertz > whole.highHertz) {
        // The lower bound matters for a range wider than the spectrum, as after zooming out:
        // shifting it down would push its start below the axis.
        lowHertz = std::max(whole.lowHertz, lowHertz - (highHertz - whole.highHertz));
        highHertz = whole.highHertz;
    }
    // The whole spectrum is stored as no zoom, so that a later record with a higher sample rate is
    // shown whole too.
    if (lowHertz <= whole.lowHertz && highHertz >= whole.highHertz)
        m_zoom.reset();
    else
        m_zoom = std::pair{lowHertz, highHertz};
    redraw();
}

void FrequencyWindow::zoomAround(int column, double factor)
{
    if (!m_axis.valid())
        return;
    // The frequency under the pointer stays under it: the span on either side of it is
    // scaled, evenly or in decades as the axis runs.
    const double hertz = frequencyplot::hertzAtColumn(column, m_axis);
    // A factor below 1 zooms in. On an even axis from 0 to 1000 Hz with the pointer at 250 Hz, 0.5
    // gives 125 to 625 Hz, where 250 Hz is again a quarter of the way along. On a logarithmic one
    // from 10 to 1000 Hz with the pointer at 100 Hz it gives about 32 to 316 Hz.
    if (m_axis.logarithmic)
        zoomTo(hertz * std::pow(m_axis.lowHertz / hertz, factor), hertz * std::pow(m_axis.highHertz / hertz, factor));
    else
        zoomTo(hertz - (hertz - m_axis.lowHertz) * factor, hertz + (m_axis.highHertz - hertz) * factor);
}

void FrequencyWindow::refresh()
{
    // A hidden window does no work and keeps its old spectra, so refresh() has to be called again
    // once it is visible.
    if (!isVisible())
        return;
    const record::Record *shown = m_view.shownRecord();
    // Emptied first, so that a channel B that is no longer shown doesn't leave its old spectrum
    // behind.
    m_spectra = {};
    m_secondsPerSample = shown ? shown->secondsPerSample : 0;
    m_message.clear();
    const measure::WindowFunction window = windowFunction();
    if (shown) {
        m_spectra[0] = measure::channelSpectrum(shown->a, shown->secondsPerSample, window);
        if (m_view.shownSpan().channelB && !shown->b.empty())
            m_spectra[1] = measure::channelSpectrum(shown->b, shown->secondsPerSample, window);
        std::string whyNot;
        // Asked before the missing spectra are judged, so that unavailable spectra aren't blamed
        // on too few samples.
        if (!measure::spectraAvailable(whyNot))
            m_message = QStringLiteral("Spektren sind nicht verfügbar: ") + QString::fromStdString(whyNot);
        else if (!m_spectra[0] && !m_spectra[1])
            m_message = QStringLiteral("Zu wenige Abtastwerte");
    } else {
        m_message = QStringLiteral("Keine Aufnahme");
        m_cursors->clear();
    }
    redraw();
}

void FrequencyWindow::redraw()
{
    m_axis = wholeAxis();
    if (m_zoom && m_axis.valid()) {
        // A zoom kept from another record or axis keeps what of it lies in this spectrum.
        const frequencyplot::FrequencyAxis zoomed{std::max(m_zoom->first, m_axis.lowHertz),
                                                  std::min(m_zoom->second, m_axis.highHertz),
                                                  m_axis.logarithmic};
        // With a zoom of 100 to 300 kHz, a spectrum up to 200 kHz shows 100 to 200 kHz. One up to
        // 50 kHz has no part of it and is shown whole; m_zoom itself is left alone and applies
        // again when a record fits it.
        if (zoomed.valid())
            m_axis = zoomed;
    }
    frequencyplot::Picture picture;
    picture.window = windowFunction();
    picture.axis = m_axis;
    picture.message = m_message;
    const QColor colors[] = {hotLight(), kFuchsia};
    // The traces point into m_spectra, which must stay unchanged until draw() has returned.
    for (int channel = 0; channel < 2; ++channel)
        if (const auto &spectrum = m_spectra[std::size_t(channel)])
            picture.traces.push_back({channel == 0 ? QStringLiteral("A") : QStringLiteral("B"), colors[channel],
                                      &*spectrum, shownPeak(channel)});
    frequencyplot::draw(*m_plot, picture);
    // rescale() moves the lines without calling onChanged, so the readout is updated separately.
    m_cursors->rescale();
    updateReadout();
}

void FrequencyWindow::updateReadout()
{
    const std::optional<int> column = m_cursors->hoverColumn();
    // Set cursors take precedence over the pointer, so their values stay readable while it moves
    // or is elsewhere.
    if (const auto values = m_cursors->values())
        m_readout->setText(frequencyCursorText(values->first, values->second));
    else if (column && m_axis.valid())
        m_readout->setText(frequencyHoverText(frequencyplot::hertzAtColumn(*column, m_axis), m_spectra));
    else
        m_readout->clear();
}

} // namespace ui
