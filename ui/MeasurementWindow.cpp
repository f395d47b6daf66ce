/*
 * Shows a table of measured values, one label per quantity and channel, and refills it in place.
 * The constructor builds the grid and keeps the value labels by channel and row; showValues()
 * computes each channel's values and writes them into those labels, from which valueText() reads
 * them back.
 */
#include "MeasurementWindow.h"

#include "Format.h"

#include <QGridLayout>
#include <QLabel>

namespace ui {

MeasurementWindow::MeasurementWindow(QWidget *scope)
    : ToolWindow(scope, QStringLiteral("Messwerte"))
{
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    auto *headerA = new QLabel(QStringLiteral("A"), this);
    m_headerB = new QLabel(QStringLiteral("B"), this);
    for (QLabel *header : {headerA, m_headerB}) {
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        header->setAlignment(Qt::AlignRight);
    }
    grid->addWidget(headerA, 0, 1);
    grid->addWidget(m_headerB, 0, 2);
    for (int row = 0; row < measure::kQuantityCount; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(measure::kQuantities[std::size_t(row)].caption), this),
                        row + 1, 0);
        for (int channel = 0; channel < 2; ++channel) {
            auto *value = new QLabel(this);
            value->setAlignment(Qt::AlignRight);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Reserves room for a text of this length, so the columns shift less as values change.
            value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000,0 kHz")));
            grid->addWidget(value, row + 1, channel + 1);
            // Grid row 0 and column 0 hold the captions: channel 1, row 2 sits in grid row 3,
            // column 2.
            m_values[std::size_t(channel)][std::size_t(row)] = value;
        }
    }
    // Comes last, because it writes to the labels made above.
    showValues(nullptr, {});
}

void MeasurementWindow::showValues(const record::Record *shown, const ShownSpan &span)
{
    // Without a record both columns stay, filled with the placeholder; with one, B must be
    // switched on and have samples.
    const bool channelB = !shown || (span.channelB && !shown->b.empty());
    m_headerB->setVisible(channelB);
    for (int channel = 0; channel < 2; ++channel) {
        measure::ChannelValues values;
        if (shown)
            values = measure::channelValues(shownSamples(channel == 0 ? shown->a : shown->b, span),
                                            shown->secondsPerSample);
        for (int row = 0; row < measure::kQuantityCount; ++row) {
            const std::optional<double> &value = values[std::size_t(row)];
            QLabel *label = m_values[std::size_t(channel)][std::size_t(row)];
            label->setText(QString::fromStdString(
                value ? measure::formatQuantity(measure::kQuantities[std::size_t(row)], *value)
                      : std::string(measure::kNoValue)));
            if (channel == 1)
                label->setVisible(channelB);
        }
    }
}

QString MeasurementWindow::valueText(int channel, Row row) const
{
    return m_values[std::size_t(channel)][std::size_t(row)]->text();
}

bool MeasurementWindow::showsChannelB() const
{
    // isHidden() tells whether the header itself was hidden; isVisible() would also be false while
    // the window is closed.
    return !m_headerB->isHidden();
}

} // namespace ui
