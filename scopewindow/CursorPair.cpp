/*
 * Turns mouse events on a drawing area into a pair of values and shows a line at each. The values
 * are the lasting state; the lines' columns are derived from them through the scale on each
 * rescale(). Changes to the values go through changed(), which places the lines first and then
 * calls onChanged, so that a listener finds values and columns that agree.
 */
#include "scopewindow/CursorPair.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace ui {
namespace {

const QColor kLineColor{64, 64, 64};
// A press and release this close together is a click, even if the hand shook.
constexpr int kClickSlopPixels = 2;

// The two lines, painted over the picture below; mouse events pass through.
class LineLayer : public QWidget {
public:
    explicit LineLayer(QWidget *area) : QWidget(area)
    {
        setObjectName(QStringLiteral("cursorLines"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(area->rect());
    }

    std::optional<std::pair<int, int>> columns;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!columns)
            return;
        QPainter painter(this);
        painter.setPen(QPen(kLineColor, 0));
        for (int x : {columns->first, columns->second})
            painter.drawLine(x, 0, x, height() - 1);
    }
};

int columnOf(const QEvent *event)
{
    // The cast is unchecked, so only mouse events may come here; a fractional position is cut to
    // its column.
    return int(static_cast<const QMouseEvent *>(event)->position().x());
}

} // namespace

CursorPair::CursorPair(QWidget &area, Scale scale)
    : QObject(&area), m_area(area), m_scale(std::move(scale)), m_lines(new LineLayer(&area))
{
    area.setMouseTracking(true);
    area.installEventFilter(this);
}

std::optional<std::pair<int, int>> CursorPair::lineColumns() const
{
    return static_cast<const LineLayer *>(m_lines)->columns;
}

void CursorPair::clear()
{
    // Ends a drag in progress, so that later moves with the button still down don't write through
    // the emptied m_values.
    m_pressColumn.reset();
    if (!m_values)
        return;
    m_values.reset();
    changed();
}

void CursorPair::rescale()
{
    auto *lines = static_cast<LineLayer *>(m_lines);
    if (m_values)
        lines->columns = std::pair{m_scale.columnOf(m_values->first), m_scale.columnOf(m_values->second)};
    else
        lines->columns.reset();
    lines->raise();
    lines->update();
}

void CursorPair::changed()
{
    rescale();
    if (onChanged)
        onChanged();
}

bool CursorPair::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_area)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_scale.available()) {
            // A new pair starts at the press; the old one is gone.
            m_pressColumn = columnOf(event);
            m_hoverColumn = m_pressColumn;
            m_dragged = false;
            const double value = m_scale.valueAt(*m_pressColumn);
            m_values = std::pair{value, value};
            changed();
        }
        break;
    case QEvent::MouseMove: {
        const int column = columnOf(event);
        m_hoverColumn = column;
        // A press sets m_pressColumn and m_values together and clear() drops both, so m_values
        // holds a pair here.
        if (m_pressColumn && (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
            // Once beyond the slop it stays a drag, even back at the press: from column 100, 102
            // is still a click and 103 a drag.
            m_dragged = m_dragged || std::abs(column - *m_pressColumn) > kClickSlopPixels;
            if (m_dragged)
                m_values->second = m_scale.valueAt(column);
        }
        changed();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_pressColumn) {
            m_hoverColumn = columnOf(event);
            m_pressColumn.reset();
            // The press has already replaced any older pair, so dropping the new one is what makes
            // a click clear the cursors.
            if (!m_dragged)
                m_values.reset();
            changed();
        }
        break;
    case QEvent::Leave:
        m_hoverColumn.reset();
        changed();
        break;
    default:
        break;
    }
    // Events are watched, not consumed: the area still handles them.
    return false;
}

} // namespace ui
