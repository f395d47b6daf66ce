/*
 * Builds a table of measured values for two channels and fills it from a record. The constructor
 * creates the labels once; after that only their texts and visibility change. showValues stores a
 * copy of the record with the span the scope shows, adjusts the two choices and calls fill, which
 * measures the samples of the chosen part. A click on a choice goes straight to fill and works on
 * that stored copy, so the scope need not hand the record over again.
 */
#include "scopewindow/MeasurementWindow.h"

#include "measure/Format.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {
namespace {

// With 2050 samples, first 0 and count 2050 cover the record, while first 1 and count 500 do not.
// An empty record with an empty span starting at 0 counts as covered.
bool coversWholeRecord(const record::Record &record, const ShownSpan &span)
{
    return span.first == 0 && span.count == int(record.a.size());
}

} // namespace

MeasurementWindow::MeasurementWindow(QWidget *scope)
    : ToolWindow(scope, QStringLiteral("Messwerte"))
{
    auto *layout = new QVBoxLayout(this);
    auto *parts = new QButtonGroup(this);
    // In the order of Part, because partChoice uses the enum value as index.
    const char *names[] = {"wholeRecord", "shownSamples"};
    for (std::size_t part = 0; part < m_partChoices.size(); ++part) {
        m_partChoices[part] = new QRadioButton(this);
        m_partChoices[part]->setObjectName(QString::fromLatin1(names[part]));
        parts->addButton(m_partChoices[part]);
        layout->addWidget(m_partChoices[part]);
    }
    // Checked before toggled is connected, so fill does not run while the table's labels are still
    // missing.
    m_partChoices[0]->setChecked(true);

    auto *grid = new QGridLayout;
    layout->addLayout(grid);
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
    // Grid row 0 holds the headers, so quantity 0 goes to grid row 1; column 0 holds the captions,
    // which puts channel 0 in column 1.
    for (int row = 0; row < measure::kQuantityCount; ++row) {
        const measure::QuantityInfo &info = measure::kQuantities[std::size_t(row)];
        auto *caption = new QLabel(QString::fromUtf8(info.caption), this);
        if (info.quantity == measure::Quantity::Rms)
            caption->setToolTip(QString::fromUtf8("Effektivwert der Abweichung vom Mittelwert: "
                                                  "der Gleichanteil zählt nicht mit."));
        grid->addWidget(caption, row + 1, 0);
        for (int channel = 0; channel < 2; ++channel) {
            auto *value = new QLabel(this);
            value->setAlignment(Qt::AlignRight);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Reserves room for a long value, so that the columns keep their width when the texts
            // change between captures.
            value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000,0 kHz")));
            grid->addWidget(value, row + 1, channel + 1);
            m_values[std::size_t(channel)][std::size_t(row)] = value;
        }
    }
    showValues(nullptr, {});
    // Once the table is there: a choice measures anew.
    for (QRadioButton *choice : m_partChoices)
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            // Switching emits toggled for both buttons, one going off and one on; reacting to the
            // latter measures once per click.
            if (on)
                fill();
        });
}

void MeasurementWindow::showValues(const record::Record *shown, const ShownSpan &span)
{
    // A copy, since a later click on a choice measures again when the caller's pointer may no
    // longer be valid.
    m_shown = shown ? std::optional(*shown) : std::nullopt;
    m_span = span;
    QRadioButton &whole = partChoice(Part::Whole);
    QRadioButton &part = partChoice(Part::Shown);
    whole.setText(shown ? QStringLiteral("Ganze Aufnahme (%1 Werte)").arg(shown->a.size())
                        : QStringLiteral("Ganze Aufnahme"));
    // A scope that shows the whole record has no part to choose.
    const bool partShown = shown && !coversWholeRecord(*shown, span);
    part.setVisible(partShown);
    // Sample numbers count from 0 and the last one is included: first 1 and count 500 give "Werte
    // 1–500".
    if (partShown)
        part.setText(QString::fromUtf8("Angezeigt (Werte %1–%2)").arg(span.first).arg(span.first + span.count - 1));
    else if (part.isChecked())
        whole.setChecked(true);   // fills
    fill();
}

void MeasurementWindow::fill()
{
    // Without a record column B stays visible and shows the placeholder text; with one it needs
    // both the span's flag and samples in b.
    const bool channelB = !m_shown || (m_span.channelB && !m_shown->b.empty());
    const ShownSpan span = partChoice(Part::Shown).isChecked() || !m_shown
                               ? m_span
                               : ShownSpan{0, int(m_shown->a.size()), m_span.channelB};
    m_headerB->setVisible(channelB);
    for (int channel = 0; channel < 2; ++channel) {
        measure::ChannelValues values;
        // Without a record the values stay empty optionals, which become kNoValue below.
        if (m_shown)
            values = measure::channelValues(shownSamples(channel == 0 ? m_shown->a : m_shown->b, span),
                                            m_shown->secondsPerSample);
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
    // isHidden asks about the header's own flag; isVisible would also be false whenever the window
    // itself is closed.
    return !m_headerB->isHidden();
}

} // namespace ui
