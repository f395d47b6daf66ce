/*
 * Computes and draws the spectrum of the shown record and describes what lies at the cursors or
 * under the pointer. refresh() takes the record from the view, stores its sample interval and
 * spectra in members, draws from them and then updates cursors and readout. The cursor conversions
 * and the readout use those same members, so they must be set first. A new choice of window
 * function also goes through refresh().
 */
#include "FrequencyWindow.h"

#include "Colors.h"
#include "CursorPair.h"
#include "Format.h"
#include "PaintBox.h"
#include "PictureFile.h"
#include "FrequencyPlot.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr const char *kSeparator = "   ";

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

// The difference is the second frequency minus the first, so the order of the arguments sets its
// sign: 1000 and 1500 Hz give 500, swapped they give -500.
QString frequencyCursorText(double fromHertz, double toHertz)
{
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
        // A channel without a spectrum gets no part at all. The empty check also keeps the clamp's
        // upper bound below from falling to -1, under its lower one.
        if (!spectrum || spectrum->dbfs.empty())
            continue;
        // Takes the nearest bin and does not interpolate: with bins 100 Hz apart, 260 Hz gives 2.6
        // and so bin 3. The clamp keeps a frequency past the last bin on that bin.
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *choiceRow = new QHBoxLayout;
    auto *choiceLabel = new QLabel(QStringLiteral("Fenster:"), this);
    m_windowChoice = new QComboBox(this);
    m_windowChoice->setObjectName(QStringLiteral("windowFunction"));
    for (const measure::WindowFunction window : measure::kWindowFunctions)
        m_windowChoice->addItem(caption(window), int(window));
    // Chosen before the signal is connected below, so setting up the list does not call refresh().
    m_windowChoice->setCurrentIndex(m_windowChoice->findData(int(measure::kDefaultWindow)));
    choiceLabel->setBuddy(m_windowChoice);
    choiceRow->addWidget(choiceLabel);
    choiceRow->addWidget(m_windowChoice);
    choiceRow->addStretch();
    layout->addLayout(choiceRow);

    m_plot = new PaintBox(frequencyplot::kImageSize, Qt::white, this);
    m_plot->setObjectName(QStringLiteral("spectrumPlot"));
    layout->addWidget(m_plot);
    m_readout = new QLabel(this);
    m_readout->setObjectName(QStringLiteral("spectrumReadout"));
    m_readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_readout->setIndent(4);
    m_readout->setMinimumHeight(m_readout->fontMetrics().height() + 6);
    layout->addWidget(m_readout);

    using namespace frequencyplot;
    // The conversions ask for the Nyquist frequency at each call, so they follow a record with
    // another sample rate. The last function tells whether there is a frequency axis at all.
    m_cursors = new CursorPair(
        *m_plot,
        {[this](int column) { return hertzAtColumn(column, nyquistHertz()); },
         [this](double hertz) { return columnOfHertz(hertz, nyquistHertz()); },
         [this] { return nyquistHertz() > 0; }});
    m_cursors->onChanged = [this] { updateReadout(); };

    savePictureAction = addSavePictureAction(*this, *m_plot, std::move(pictureName));

    connect(m_windowChoice, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
}

measure::WindowFunction FrequencyWindow::windowFunction() const
{
    return measure::WindowFunction(m_windowChoice->currentData().toInt());
}

const std::optional<measure::ChannelSpectrum> &FrequencyWindow::spectrum(int channel) const
{
    return m_spectra[std::size_t(channel)];
}

QString FrequencyWindow::readout() const
{
    return m_readout->text();
}

double FrequencyWindow::nyquistHertz() const
{
    // Half the sample rate: 1 µs per sample gives 500 kHz. Zero stands for no record and avoids
    // the division.
    return m_secondsPerSample > 0 ? 1 / (2 * m_secondsPerSample) : 0;
}

void FrequencyWindow::refresh()
{
    // A hidden window keeps its previous spectra and interval, so these can lag behind the record
    // until refresh() runs while it is visible.
    if (!isVisible())
        return;
    const record::Record *shown = m_view.shownRecord();
    // Cleared first, so a channel that is not shown now keeps no spectrum from an earlier record.
    m_spectra = {};
    m_secondsPerSample = shown ? shown->secondsPerSample : 0;
    frequencyplot::Picture picture;
    picture.window = windowFunction();
    picture.nyquistHertz = nyquistHertz();
    if (shown) {
        m_spectra[0] = measure::channelSpectrum(shown->a, shown->secondsPerSample, picture.window);
        if (m_view.shownSpan().channelB && !shown->b.empty())
            m_spectra[1] = measure::channelSpectrum(shown->b, shown->secondsPerSample, picture.window);
        const QColor colors[] = {hotLight(), kFuchsia};
        // The traces point into m_spectra, so that array must stay unchanged until draw() has
        // returned.
        for (int channel = 0; channel < 2; ++channel)
            if (const auto &spectrum = m_spectra[std::size_t(channel)])
                picture.traces.push_back({channel == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                                          colors[channel], &*spectrum});
        if (picture.traces.empty())
            picture.message = QStringLiteral("Zu wenige Abtastwerte");
    } else {
        picture.message = QStringLiteral("Keine Aufnahme");
        m_cursors->clear();
    }
    frequencyplot::draw(*m_plot, picture);
    // Needs the new m_secondsPerSample, which the conversions given to the cursors read.
    m_cursors->rescale();
    updateReadout();
}

void FrequencyWindow::updateReadout()
{
    // Set cursors win over the pointer; with neither, the line goes empty.
    const std::optional<int> column = m_cursors->hoverColumn();
    if (const auto values = m_cursors->values())
        m_readout->setText(frequencyCursorText(values->first, values->second));
    else if (column && nyquistHertz() > 0)
        m_readout->setText(
            frequencyHoverText(frequencyplot::hertzAtColumn(*column, nyquistHertz()), m_spectra));
    else
        m_readout->clear();
}

} // namespace ui
