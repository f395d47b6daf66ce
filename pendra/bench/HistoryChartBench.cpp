// pendra_chart_bench: the History chart on its 8 h span at the panel's poll rate, drawn by
// QCustomPlot (the History window's own chart) and by Qt Charts from the same lines, and
// the memory the history holds. Prints figures; it is not a test.
//
// Each frame is what the window does per poll: one poll into the history, the span's
// view, its lines merged into the chart's pixel columns, the data handed to the library
// and the chart drawn. At 2 polls a second a frame must stay far below 500 ms.
#include "bench/BenchTiming.h"
#include "pendra/display/HistoryChart.h"
#include "pendra/display/HistoryLines.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace {

using namespace std::chrono_literals;
using pendra::HistoryLines;
using pendra::Timestamp;

constexpr auto kPoll = std::chrono::milliseconds(pendra::kBoard.pollIntervalMs);
constexpr int kFrames = 120;
constexpr QSize kChartSize(1000, 520);

// Inputs like the simulated board's: a ramp, slow sines, a running bit.
pendra::PollReadings readingsAt(long n)
{
    pendra::PollReadings readings;
    readings.answers = pendra::PollReadings::kAnswers;
    const double t = double(n) * 0.5;
    readings.words[0] = int(n * 50 % 1024);
    for (int input = 1; input < 4; ++input)
        readings.words[std::size_t(input)] =
            int(std::lround(511.5 * (1 + std::sin(2 * std::numbers::pi * t / (8.0 * input)))));
    readings.digitalInputs = 1 << (n / 2 % 8);
    return readings;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0 / (1 << 20);
}

struct FrameTimes {
    std::vector<double> ms;

    void print(const char *library, std::size_t span, std::size_t points) const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        const double mean = sum / double(ms.size());
        std::printf("%-12s %-6s %6zu points  frame mean %6.2f ms  median %6.2f  p95 %6.2f  max %6.2f  "
                    "(%.1f %% of a poll period)  RSS %.0f MB\n",
                    library, std::string(pendra::kHistorySpans[span].name).c_str(), points, mean,
                    sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.back(),
                    100.0 * mean / double(kPoll.count()), residentMegabytes());
    }
};

std::size_t pointCount(const HistoryLines &lines)
{
    std::size_t points = 0;
    for (const auto &line : lines.inputs)
        points += line.x.size();
    for (const auto &line : lines.dinBits)
        points += line.x.size();
    return points;
}

// Runs kFrames frames: a poll, then `draw(view, from, to)`.
template <typename Draw>
FrameTimes frames(pendra::History &history, long &n, Timestamp &time, std::size_t span, Draw &&draw)
{
    FrameTimes times;
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto start = bench::Clock::now();
        history.add(time += kPoll, readingsAt(++n));
        draw(history.view(span, time), time - pendra::kHistorySpans[span].length, time);
        times.ms.push_back(bench::microsecondsSince(start) / 1000.0);
    }
    return times;
}

// The same two plots with Qt Charts: one chart view for the inputs, one for Din's lanes.
class QtChartsHistory : public QWidget {
public:
    QtChartsHistory()
    {
        auto *layout = new QVBoxLayout(this);
        for (int plot = 0; plot < 2; ++plot) {
            auto *chart = new QChart;
            chart->legend()->setVisible(plot == 0);
            auto *time = new QDateTimeAxis;
            time->setFormat(QStringLiteral("HH:mm:ss"));
            auto *values = new QValueAxis;
            values->setRange(plot == 0 ? 0 : -0.25, plot == 0 ? 5.25 : 8 * pendra::kDinLaneStep - 0.25);
            chart->addAxis(time, Qt::AlignBottom);
            chart->addAxis(values, Qt::AlignLeft);
            for (int i = 0; i < (plot == 0 ? 4 : 8); ++i) {
                auto *series = new QLineSeries;
                // As thin as the History chart's lines, without smoothing like them.
                series->setPen(QPen(plot == 0 ? QColor(Qt::blue) : QColor(Qt::darkGray), 1));
                chart->addSeries(series);
                series->attachAxis(time);
                series->attachAxis(values);
                (plot == 0 ? m_inputs : m_dinBits).push_back(series);
            }
            m_timeAxes.push_back(time);
            m_views.push_back(new QChartView(chart, this));
            layout->addWidget(m_views.back(), plot == 0 ? 3 : 2);
        }
    }

    int plotWidth() const { return int(m_views[0]->chart()->plotArea().width()); }

    void showLines(const HistoryLines &lines, Timestamp from, Timestamp to)
    {
        for (std::size_t i = 0; i < m_inputs.size(); ++i)
            m_inputs[i]->replace(points(lines.inputs[i]));
        for (std::size_t i = 0; i < m_dinBits.size(); ++i)
            m_dinBits[i]->replace(points(lines.dinBits[i]));
        for (QDateTimeAxis *axis : m_timeAxes)
            axis->setRange(QDateTime::fromMSecsSinceEpoch(from.time_since_epoch().count()),
                           QDateTime::fromMSecsSinceEpoch(to.time_since_epoch().count()));
        for (QChartView *view : m_views)
            view->repaint();
    }

private:
    // Qt Charts takes x in milliseconds on a date-time axis, and has no breaks in a line.
    static QList<QPointF> points(const pendra::ChartLine &line)
    {
        QList<QPointF> result;
        result.reserve(qsizetype(line.x.size()));
        for (std::size_t i = 0; i < line.x.size(); ++i)
            if (!std::isnan(line.y[i]))
                result.append(QPointF(line.x[i] * 1000.0, line.y[i]));
        return result;
    }

    std::vector<QChartView *> m_views;
    std::vector<QDateTimeAxis *> m_timeAxes;
    std::vector<QLineSeries *> m_inputs;
    std::vector<QLineSeries *> m_dinBits;
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // 8 h of polls, as a panel left running overnight has them.
    pendra::History history;
    long n = 0;
    Timestamp time = Timestamp(std::chrono::sys_days(std::chrono::year(2026) / 12 / 16)) + 6h;
    const auto fillStart = bench::Clock::now();
    const long eightHours = long(8h / kPoll);
    for (; n < eightHours; ++n)
        history.add(time += kPoll, readingsAt(n));
    const double fillUs = bench::microsecondsSince(fillStart);
    std::printf("history: %ld polls (8 h at %lld ms) added in %.1f ms (%.2f us a poll); memory held %zu bytes "
                "(%.0f KiB), the same however long the panel polls\n",
                eightHours, static_cast<long long>(kPoll.count()), fillUs / 1000, fillUs / double(eightHours),
                history.bytesHeld(), double(history.bytesHeld()) / 1024);
    std::printf("chart %dx%d pixels, %d frames each, one poll per frame\n", kChartSize.width(), kChartSize.height(),
                kFrames);

    for (const std::size_t span : {std::size_t(3), pendra::kDefaultHistorySpan}) {
        pendra::HistoryChart customPlot;
        customPlot.resize(kChartSize);
        customPlot.show();
        QApplication::processEvents();
        std::size_t points = 0;
        frames(history, n, time, span, [&](const auto &view, Timestamp from, Timestamp to) {
            const auto drawn = customPlot.showView(view, from, to);
            points = pointCount(pendra::historyLines(drawn));
            customPlot.replot(QCustomPlot::rpImmediateRefresh);
        }).print("QCustomPlot", span, points);

        QtChartsHistory qtCharts;
        qtCharts.resize(kChartSize);
        qtCharts.show();
        QApplication::processEvents();
        frames(history, n, time, span, [&](const auto &view, Timestamp from, Timestamp to) {
            const HistoryLines lines =
                pendra::historyLines(pendra::mergeIntoPixels(view, from, to, qtCharts.plotWidth()));
            points = pointCount(lines);
            qtCharts.showLines(lines, from, to);
        }).print("Qt Charts", span, points);
    }
    return 0;
}
