/*
 * Watches the mouse events of the drawing area and turns them into a readout text and two cursor
 * lines. The event filter sends each move to hover() or drag(), depending on m_pressIndex, the
 * sample where the left button went down. ScopeView translates between columns and samples and
 * supplies the record, which can be null. Text goes to a label over the status line, columns to a
 * transparent layer over the picture.
 */
#include "CursorOverlay.h"

#include "Format.h"
#include "PaintBox.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace ui {
namespace {

const QColor kLineColor{64, 64, 64};
constexpr const char *kSeparator = "   ";

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// An index outside the record, a channel without samples and the kNoData marker all give nullopt,
// so the marker is never shown or subtracted as if it were a measured value.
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

// Runs from the press to the pointer, so samples 10 and then 4 give -6. One missing end is enough
// for the placeholder.
QString deltaText(const std::vector<std::int32_t> &samples, int from, int to)
{
    const auto a = sampleAt(samples, from), b = sampleAt(samples, to);
    if (!a || !b)
        return QString::fromUtf8(measure::kNoValue);
    return QString::number(*b - *a);
}

// The two cursor lines, painted over the picture below; mouse events pass through.
class LineLayer : public QWidget {
public:
    explicit LineLayer(QWidget *area) : QWidget(area)
    {
        setObjectName(QStringLiteral("cursorLines"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // Taken once, at construction, so the area must have its size by then.
        setGeometry(area->rect());
    }

    // Empty when no drag is on. Whoever changes it must call update() to have the lines repainted.
    std::optional<std::pair<int, int>> columns;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!columns)
            return;
        QPainter painter(this);
        // Width 0 makes a cosmetic pen, one pixel wide under any transformation.
        painter.setPen(QPen(kLineColor, 0));
        for (int x : {columns->first, columns->second})
            painter.drawLine(x, 0, x, height() - 1);
    }
};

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
    // Keeps its sign, while the frequency uses the magnitude: five samples to the left at 0.001 s
    // each are -0.005 s and 200 Hz. When both ends are the same sample, the placeholder stands in
    // for a division by zero.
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
    : QObject(&area), m_area(area), m_statusLine(statusLine), m_view(std::move(view)),
      m_lines(new LineLayer(&area))
{
    // The readout lies over the status line, looking like it: whatever the capture writes
    // into the status line meanwhile shows again when the pointer leaves.
    m_readout = new QLabel(statusLine.parentWidget());
    m_readout->setObjectName(QStringLiteral("cursorReadout"));
    // Both labels have the same parent, so the same coordinates put the readout exactly over the
    // status line.
    m_readout->setGeometry(statusLine.geometry());
    m_readout->setFrameStyle(statusLine.frameStyle());
    m_readout->setIndent(statusLine.indent());
    // Without a filled background the status line's text would show through.
    m_readout->setAutoFillBackground(true);
    m_readout->hide();
    // Without tracking, Qt reports moves only while a button is held, and hovering would show
    // nothing.
    area.setMouseTracking(true);
    area.installEventFilter(this);
}

QString CursorOverlay::readout() const
{
    // isHidden() asks about the label itself, whereas isVisible() would also be false while the
    // window is not shown.
    return m_readout->isHidden() ? QString() : m_readout->text();
}

std::optional<std::pair<int, int>> CursorOverlay::lineColumns() const
{
    // The cast holds because m_lines is set only by the constructor, to a LineLayer; the header
    // knows it just as a QWidget.
    return static_cast<LineLayer *>(m_lines)->columns;
}

bool CursorOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_area)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int x = int(mouse->position().x());
        // Needs both: a press made while no record was shown left no index, and an index can be
        // left over when the button is no longer down. Either case is a hover.
        if (m_pressIndex && (mouse->buttons() & Qt::LeftButton))
            drag(x);
        else
            hover(x);
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_view.shownRecord()) {
            m_pressIndex = m_view.sampleAtColumn(int(mouse->position().x()));
            // Draws at once, before any move: both lines stand on the pressed sample and Δt is
            // zero.
            drag(int(mouse->position().x()));
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressIndex.reset();
            auto *lines = static_cast<LineLayer *>(m_lines);
            lines->columns.reset();
            lines->update();
            // Replaces the drag's differences with the values of the sample now under the pointer.
            hover(int(mouse->position().x()));
        }
        break;
    }
    case QEvent::Leave:
        leave();
        break;
    default:
        break;
    }
    // Lets the area handle the event as well; true would swallow it.
    return false;
}

void CursorOverlay::hover(int x)
{
    const record::Record *shown = m_view.shownRecord();
    if (!shown)
        return;
    // Channel B needs both: the span has to show it and the record has to hold samples of it.
    showReadout(hoverText(*shown, m_view.sampleAtColumn(x), m_view.shownSpan().channelB && !shown->b.empty()));
}

void CursorOverlay::drag(int x)
{
    const record::Record *shown = m_view.shownRecord();
    if (!shown || !m_pressIndex)
        return;
    const int index = m_view.sampleAtColumn(x);
    showReadout(dragText(*shown, *m_pressIndex, index,
                         m_view.shownSpan().channelB && !shown->b.empty()));
    auto *lines = static_cast<LineLayer *>(m_lines);
    // Columns are worked out from the sample indexes, not taken from x, so the lines mark the very
    // samples the readout compares.
    lines->columns = std::pair{m_view.columnOfSample(*m_pressIndex), m_view.columnOfSample(index)};
    lines->raise();
    lines->update();
}

void CursorOverlay::leave()
{
    // Forgets the press too, so a pointer that comes back with the button still down hovers until
    // the next press.
    m_pressIndex.reset();
    auto *lines = static_cast<LineLayer *>(m_lines);
    lines->columns.reset();
    lines->update();
    m_readout->hide();
}

void CursorOverlay::showReadout(const QString &text)
{
    m_readout->setText(text);
    m_readout->show();
    m_readout->raise();
}

} // namespace ui
