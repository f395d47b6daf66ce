/*
 * Turns a span of history columns into plotted graphs, and pointer positions back into times.
 * showView merges the columns to the plot's pixel width, makes lines of them, loads these into the
 * graphs and moves both time axes, then returns the merged columns. The pointer is kept as a
 * pixel, not as a time, so pointerTime follows the axis range that showView last set.
 */
#include "pendra/display/HistoryChart.h"

#include "pendra/display/HistoryLines.h"

namespace pendra {
namespace {

constexpr const char *kInputNames[] = {"AinA", "AinB", "AinC", "AinD"};
const QColor kInputColors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                               QColor(0xff, 0x7f, 0x0e)};
const QColor kDinColor(0x44, 0x44, 0x44);
// 0..5.115 V, with a little room above.
constexpr double kVoltsTop = 5.25;

QVector<double> toVector(const std::vector<double> &values)
{
    return QVector<double>(values.begin(), values.end());
}

void setLine(QCPGraph *graph, const ChartLine &line)
{
    // Strokes put several points at one x, in drawing order: they must stay in it.
    graph->setData(toVector(line.x), toVector(line.y), true);
}

QSharedPointer<QCPAxisTickerText> dinLaneTicker()
{
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    // The label sits at the middle of its lane: bit 3 runs from 4.5 to 5.5, so its tick is at 5.0.
    for (int bit = 0; bit < 8; ++bit)
        ticker->addTick(bit * kDinLaneStep + 0.5, QStringLiteral("Din%1").arg(bit));
    return ticker;
}

} // namespace

// The base's default axis rect becomes the upper plot; the lower one is new and joins the layout
// as row 1.
HistoryChart::HistoryChart(QWidget *parent)
    : QCustomPlot(parent), m_inputsRect(axisRect()), m_dinRect(new QCPAxisRect(this))
{
    setMouseTracking(true);
    // Thin lines without smoothing take Qt's fast way to the pixels: the 8 h span's strokes
    // from a column's lowest to its highest value would otherwise cost seconds a frame.
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    setNotAntialiasedElements(QCP::aePlottables);
    plotLayout()->addElement(1, 0, m_dinRect);
    plotLayout()->setRowStretchFactors({3, 2});
    auto *margins = new QCPMarginGroup(this);
    // Shared left and right margins keep both plots on the same pixel columns, whatever the width
    // of their labels. timeAt and mouseMoveEvent ask only the upper rect and rely on this.
    m_inputsRect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    m_dinRect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);

    QCPAxis *volts = m_inputsRect->axis(QCPAxis::atLeft);
    volts->setRange(0, kVoltsTop);
    volts->setLabel(QStringLiteral("V"));
    m_inputsRect->axis(QCPAxis::atBottom)->setTickLabels(false);
    for (std::size_t row = 0; row < m_inputs.size(); ++row) {
        m_inputs[row] = addGraph(m_inputsRect->axis(QCPAxis::atBottom), volts);
        m_inputs[row]->setName(QString::fromLatin1(kInputNames[row]));
        m_inputs[row]->setPen(QPen(kInputColors[row], 1));
    }
    legend->setVisible(true);
    legend->setFont(QFont(font().family(), 8));
    // Inset 0 is the legend, which QCustomPlot puts into its default axis rect.
    m_inputsRect->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);

    QCPAxis *lanes = m_dinRect->axis(QCPAxis::atLeft);
    // Bit 7's lane runs from 10.5 to 11.5, so the range -0.25 to 11.75 leaves a quarter unit free
    // at both ends.
    lanes->setRange(-0.25, 8 * kDinLaneStep - 0.25);
    lanes->setTicker(dinLaneTicker());
    lanes->grid()->setVisible(false);
    QCPAxis *time = m_dinRect->axis(QCPAxis::atBottom);
    auto timeTicker = QSharedPointer<QCPAxisTickerDateTime>::create();
    timeTicker->setDateTimeFormat(QStringLiteral("HH:mm:ss"));
    timeTicker->setTickCount(6);
    time->setTicker(timeTicker);
    for (std::size_t bit = 0; bit < m_dinBits.size(); ++bit) {
        m_dinBits[bit] = addGraph(time, lanes);
        m_dinBits[bit]->setPen(QPen(kDinColor, 1));
        m_dinBits[bit]->removeFromLegend();
    }

    // An item is clipped to one axis rect, so each plot gets its own line. Its points must be tied
    // to that rect's axes too, or the lower line would be placed by the upper plot's.
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        QCPAxisRect *rect = i == 0 ? m_inputsRect : m_dinRect;
        m_markers[i] = new QCPItemStraightLine(this);
        m_markers[i]->setClipAxisRect(rect);
        for (QCPItemPosition *position : m_markers[i]->positions()) {
            position->setAxisRect(rect);
            position->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        }
        m_markers[i]->setPen(QPen(Qt::gray, 1, Qt::DashLine));
        m_markers[i]->setVisible(false);
    }
}

std::vector<HistoryColumn> HistoryChart::showView(const std::vector<HistoryColumn> &view, Timestamp from,
                                                   Timestamp to)
{
    // The plot areas' size follows the widget's only at a layout.
    updateLayout();
    std::vector<HistoryColumn> shown = mergeIntoPixels(view, from, to, plotWidth());
    const HistoryLines lines = historyLines(shown);
    for (std::size_t row = 0; row < m_inputs.size(); ++row)
        setLine(m_inputs[row], lines.inputs[row]);
    for (std::size_t bit = 0; bit < m_dinBits.size(); ++bit)
        setLine(m_dinBits[bit], lines.dinBits[bit]);
    for (QCPAxisRect *rect : {m_inputsRect, m_dinRect})
        rect->axis(QCPAxis::atBottom)->setRange(chartSeconds(from), chartSeconds(to));
    // The time labels say seconds only where the span is short enough to need them.
    auto ticker = m_dinRect->axis(QCPAxis::atBottom)->ticker().dynamicCast<QCPAxisTickerDateTime>();
    ticker->setDateTimeFormat(to - from > std::chrono::hours(1) ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    replot(QCustomPlot::rpQueuedReplot);
    return shown;
}

int HistoryChart::plotWidth() const
{
    // Never 0, since mergeIntoPixels returns no columns for that.
    return std::max(1, m_inputsRect->width());
}

Timestamp HistoryChart::timeAt(int x) const
{
    const double seconds = m_inputsRect->axis(QCPAxis::atBottom)->pixelToCoord(x);
    // Rounded to the nearest millisecond: plain truncation could land 1 ms early when the double
    // falls just short.
    return Timestamp(std::chrono::milliseconds(std::llround(seconds * 1000.0)));
}

void HistoryChart::setMarker(std::optional<Timestamp> time)
{
    for (QCPItemStraightLine *marker : m_markers) {
        marker->setVisible(time.has_value());
        if (time) {
            // A straight line item runs on through its two points, so equal x and any two
            // different y values make it cross the whole plot.
            marker->point1->setCoords(chartSeconds(*time), 0);
            marker->point2->setCoords(chartSeconds(*time), 1);
        }
    }
    replot(QCustomPlot::rpQueuedReplot);
}

std::optional<Timestamp> HistoryChart::pointerTime() const
{
    return m_pointerX ? std::optional<Timestamp>(timeAt(*m_pointerX)) : std::nullopt;
}

void HistoryChart::mouseMoveEvent(QMouseEvent *event)
{
    QCustomPlot::mouseMoveEvent(event);
    const int x = int(event->position().x());
    // Both edge pixels count as inside. Only x is tested, so the space between the two plots
    // counts too.
    m_pointerX = x >= m_inputsRect->left() && x <= m_inputsRect->right() ? std::optional<int>(x) : std::nullopt;
    if (onPointer)
        onPointer(pointerTime());
}

void HistoryChart::leaveEvent(QEvent *event)
{
    QCustomPlot::leaveEvent(event);
    // Cleared before the call, so that pointerTime already agrees with the nullopt handed out.
    m_pointerX.reset();
    if (onPointer)
        onPointer(std::nullopt);
}

} // namespace pendra
