#include "scopewindow/CursorOverlay.h"

#include "measure/Format.h"
#include "scopewindow/CursorPair.h"
#include "widgets/PaintBox.h"

#include <QLabel>

#include <cmath>

namespace ui {
namespace {

constexpr const char *kSeparator = "   ";

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

std::optional<std::int32_t> sampleAt(const std::vector<std::int32_t> &samples, int index)
{
    if (index < 0 || index >= int(samples.size()) || samples[index] == record::kNoData)
        return std::nullopt;
    return samples[index];
}

QString valueText(std::optional<std::int32_t> value)
{
    return value ? QString::number(*value) : QString::fromUtf8(measure::kNoValue);
}

QString deltaText(const std::vector<std::int32_t> &samples, int from, int to)
{
    const auto a = sampleAt(samples, from), b = sampleAt(samples, to);
    if (!a || !b)
        return QString::fromUtf8(measure::kNoValue);
    return QString::number(*b - *a);
}

} // namespace

QString hoverText(const record::Record &shown, int index, bool channelB)
{
    QStringList parts{QStringLiteral("Abtastwert %1").arg(index),
                      QStringLiteral("t = ") + text(measure::formatSeconds(index * shown.secondsPerSample)),
                      QStringLiteral("A = ") + valueText(sampleAt(shown.a, index))};
    if (channelB)
        parts << QStringLiteral("B = ") + valueText(sampleAt(shown.b, index));
    return parts.join(QString::fromLatin1(kSeparator));
}

QString dragText(const record::Record &shown, int from, int to, bool channelB)
{
    const double dt = (to - from) * shown.secondsPerSample;
    QStringList parts{
        QString::fromUtf8("Δt = ") + text(measure::formatSeconds(dt)),
        QString::fromUtf8("1/Δt = ")
            + (to == from ? QString::fromUtf8(measure::kNoValue)
                          : text(measure::formatHertz(1 / std::fabs(dt)))),
        QString::fromUtf8("ΔA = ") + deltaText(shown.a, from, to)};
    if (channelB)
        parts << QString::fromUtf8("ΔB = ") + deltaText(shown.b, from, to);
    return parts.join(QString::fromLatin1(kSeparator));
}

CursorOverlay::CursorOverlay(PaintBox &area, QLabel &statusLine, ScopeView view)
    : QObject(&area), m_view(std::move(view))
{
    m_pair = new CursorPair(
        area, {[this](int column) { return double(m_view.sampleAtColumn(column)); },
               [this](double index) { return m_view.columnOfSample(int(index)); },
               [this] { return m_view.shownRecord() != nullptr; }});
    m_pair->onChanged = [this] { updateReadout(); };
    // The readout lies over the status line, looking like it: whatever the capture writes
    // into the status line meanwhile shows again once the readout hides.
    m_readout = new QLabel(statusLine.parentWidget());
    m_readout->setObjectName(QStringLiteral("cursorReadout"));
    m_readout->setGeometry(statusLine.geometry());
    m_readout->setFrameStyle(statusLine.frameStyle());
    m_readout->setIndent(statusLine.indent());
    m_readout->setAutoFillBackground(true);
    m_readout->hide();
}

QString CursorOverlay::readout() const
{
    return m_readout->isHidden() ? QString() : m_readout->text();
}

std::optional<std::pair<int, int>> CursorOverlay::lineColumns() const
{
    return m_pair->lineColumns();
}

QWidget &CursorOverlay::lineLayer() const
{
    return m_pair->lineLayer();
}

void CursorOverlay::shownChanged()
{
    if (!m_view.shownRecord())
        m_pair->clear();
    m_pair->rescale();
    updateReadout();
}

bool CursorOverlay::channelB() const
{
    const record::Record *shown = m_view.shownRecord();
    return shown && m_view.shownSpan().channelB && !shown->b.empty();
}

void CursorOverlay::updateReadout()
{
    const record::Record *shown = m_view.shownRecord();
    const std::optional<int> column = m_pair->hoverColumn();
    QString text;
    if (shown && m_pair->values())
        text = dragText(*shown, int(m_pair->values()->first), int(m_pair->values()->second), channelB());
    else if (shown && column)
        text = hoverText(*shown, m_view.sampleAtColumn(*column), channelB());
    if (text.isEmpty()) {
        m_readout->hide();
        return;
    }
    m_readout->setText(text);
    m_readout->show();
    m_readout->raise();
}

} // namespace ui
