#include "MeasurementWindow.h"

#include "Format.h"
#include "Measurements.h"

#include <QGridLayout>
#include <QLabel>

#include <span>

namespace ui {
namespace {

constexpr int kGapToScope = 8;
constexpr const char *kRowNames[] = {"Minimum",    "Maximum", "Spitze-Spitze",
                                     "Mittelwert", "Periode", "Frequenz"};

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

MeasurementWindow::MeasurementWindow(QWidget *scope) : QWidget(scope, Qt::Tool)
{
    setObjectName(QStringLiteral("Messwerte"));
    setWindowTitle(QStringLiteral("Messwerte"));
    // Opening it leaves the keyboard with the scope.
    setAttribute(Qt::WA_ShowWithoutActivating);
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
    for (int row = 0; row < kRowCount; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(kRowNames[row]), this), row + 1, 0);
        for (int channel = 0; channel < 2; ++channel) {
            auto *value = new QLabel(this);
            value->setAlignment(Qt::AlignRight);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000,0 kHz")));
            grid->addWidget(value, row + 1, channel + 1);
            m_values[channel][row] = value;
        }
    }
    showValues(nullptr, {});
}

void MeasurementWindow::showValues(const record::Record *shown, const ShownSpan &span)
{
    const bool channelB = !shown || (span.channelB && !shown->b.empty());
    m_headerB->setVisible(channelB);
    for (int channel = 0; channel < 2; ++channel) {
        std::optional<measure::ChannelMeasurements> m;
        if (shown) {
            const std::vector<std::int32_t> &samples = channel == 0 ? shown->a : shown->b;
            if (int(samples.size()) >= span.first + span.count && span.first >= 0)
                m = measure::measureChannel(
                    std::span(samples).subspan(std::size_t(span.first), std::size_t(span.count)));
        }
        const double perSample = shown ? shown->secondsPerSample : 0;
        const auto period = m ? measure::periodSeconds(*m, perSample) : std::nullopt;
        const auto frequency = m ? measure::frequencyHertz(*m, perSample) : std::nullopt;
        const QString none = QString::fromUtf8(measure::kNoValue);
        const std::array<QString, kRowCount> texts = {
            m ? QString::number(m->minimum) : none,
            m ? QString::number(m->maximum) : none,
            m ? QString::number(m->peakToPeak) : none,
            m ? text(measure::formatDecimal(m->mean, 1)) : none,
            period ? text(measure::formatSeconds(*period)) : none,
            frequency ? text(measure::formatHertz(*frequency)) : none,
        };
        for (int row = 0; row < kRowCount; ++row) {
            m_values[channel][row]->setText(texts[row]);
            if (channel == 1)
                m_values[channel][row]->setVisible(channelB);
        }
    }
}

QString MeasurementWindow::valueText(int channel, Row row) const
{
    return m_values[channel][row]->text();
}

bool MeasurementWindow::showsChannelB() const
{
    return !m_headerB->isHidden();
}

void MeasurementWindow::placeBeside(const QWidget &scope)
{
    const QRect frame = scope.frameGeometry();
    move(frame.right() + 1 + kGapToScope, frame.top());
}

void MeasurementWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (onHidden)
        onHidden();
}

} // namespace ui
