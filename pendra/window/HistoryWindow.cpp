/*
 * Shows a stretch of the poll history as a chart, with a line of text for the poll under the
 * pointer, and saves the chart as PNG or its polls as CSV. What is shown follows from two values,
 * the chosen span m_span and the right edge m_end; polls, buttons and show events change these,
 * and refresh() turns them into m_view and m_drawn. The readout looks up m_drawn, and the CSV is
 * written from m_view, so both match the last refresh. Pausing holds m_end still while polls go on
 * arriving.
 */
#include "pendra/window/HistoryWindow.h"

#include "files/AtomicFile.h"
#include "pendra/core/FileProblemText.h"
#include "pendra/core/ReadingsCsv.h"
#include "pendra/display/HistoryChartModule.h"
#include "pendra/display/HistoryLines.h"
#include "widgets/FileDialog.h"
#include "widgets/Guard.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace pendra {
namespace {

constexpr QSize kStartSize(760, 460);

// Formats in the local time zone. The count goes to Qt as milliseconds, so Timestamp must tick in
// milliseconds since the Unix epoch.
QString localTime(Timestamp time, const char *format)
{
    return QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count()).toString(QString::fromLatin1(format));
}

// "14:03:12.500" for a poll, "14:03:00–14:03:12" for a column of several.
QString timeText(const HistoryColumn &column)
{
    // A gap is one moment when its start and end agree, a column of polls when it holds just one;
    // these get milliseconds, the rest a range.
    if (column.gap ? column.start == column.end : column.polls == 1)
        return localTime(drawnAt(column), "HH:mm:ss.zzz");
    const Timestamp from = column.start;
    // A gap runs to its own end, but a column of polls stops at its last poll: with polls from
    // 14:03:00 to 14:03:12 the text ends in 14:03:12 even if the column's end is later.
    const Timestamp to = column.gap ? column.end : column.last.time;
    return localTime(from, "HH:mm:ss") + QStringLiteral("\u2013") + localTime(to, "HH:mm:ss");
}

// "pendra-history-2026-12-16-145502.csv"
QString proposedName(Timestamp end, const char *suffix)
{
    return QStringLiteral("pendra-history-%1.%2")
        .arg(QString::fromStdString(record::fileStamp(end)), QString::fromLatin1(suffix));
}

// Writes the file whole or not at all, by the programs' atomic writer; a FIFO that no one
// reads fails at once instead of holding the window.
void saveAtomically(const QString &path, std::string_view bytes)
{
    try {
        // The path goes over as UTF-16, so names outside ASCII survive whatever the narrow
        // encoding is.
        files::writeFileAtomically(std::filesystem::path(path.toStdU16String()), bytes,
                                   files::FifoOpen::FailWithoutReader);
    } catch (const files::FileError &error) {
        // Rethrown with the path and a readable reason, in UTF-8; it leaves savePicture() or
        // saveData() for the ui::guard around their slots.
        throw std::runtime_error(QStringLiteral("Cannot save %1: %2")
                                     .arg(path, QString::fromStdString(fileProblemText(error)))
                                     .toStdString());
    }
}

} // namespace

HistoryWindow::HistoryWindow(const History &history, QWidget *panel)
    : ui::ToolWindow(panel, QStringLiteral("History")), m_history(history), m_chart(makeHistoryChart(this)),
      m_readout(new QLabel(this)), m_pause(new QPushButton(QStringLiteral("Pause"), this))
{
    // Its own texts in the desktop's font, not the panel's small bold one.
    setFont(QApplication::font());
    resize(kStartSize);

    auto *buttons = new QHBoxLayout;
    // A button group is exclusive by default, so checking one span button unchecks the one before;
    // chooseSpan() relies on this.
    auto *spans = new QButtonGroup(this);
    for (std::size_t span = 0; span < kHistorySpans.size(); ++span) {
        auto *button = new QPushButton(QString::fromLatin1(kHistorySpans[span].name.data(),
                                                           qsizetype(kHistorySpans[span].name.size())),
                                       this);
        button->setCheckable(true);
        button->setChecked(span == m_span);
        button->setObjectName(QStringLiteral("span%1").arg(span));
        spans->addButton(button);
        buttons->addWidget(button);
        // The index is captured by value, because the loop variable is gone by the time of a
        // click.
        connect(button, &QPushButton::clicked, this, [this, span] { ui::guarded([this, span] { chooseSpan(span); }); });
        m_spanButtons[span] = button;
    }
    buttons->addSpacing(12);
    m_pause->setObjectName(QStringLiteral("pause"));
    buttons->addWidget(m_pause);
    connect(m_pause, &QPushButton::clicked, this, ui::guard(this, &HistoryWindow::togglePause));
    buttons->addStretch();
    auto *picture = new QPushButton(QStringLiteral("Save picture…"), this);
    picture->setObjectName(QStringLiteral("savePicture"));
    auto *data = new QPushButton(QStringLiteral("Save data…"), this);
    data->setObjectName(QStringLiteral("saveData"));
    buttons->addWidget(picture);
    buttons->addWidget(data);
    connect(picture, &QPushButton::clicked, this, ui::guard(this, &HistoryWindow::savePicture));
    connect(data, &QPushButton::clicked, this, ui::guard(this, &HistoryWindow::saveData));

    m_chart->widget().setObjectName(QStringLiteral("chart"));
    m_chart->onPointer = [this](std::optional<Timestamp> time) { pointAt(time); };
    m_readout->setObjectName(QStringLiteral("readout"));
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keeps room for one line of text, so the chart does not change height as the readout empties
    // and fills.
    m_readout->setMinimumHeight(m_readout->fontMetrics().height());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(&m_chart->widget(), 1);
    layout->addWidget(m_readout);
    // Gives the window a right edge before the first poll is reported.
    m_end = record::now();
}

void HistoryWindow::polled(Timestamp time)
{
    // While paused the time is dropped, not queued: togglePause() takes the current time on
    // resuming.
    if (m_paused)
        return;
    // A hidden window just notes the new edge and spares the drawing.
    m_end = time;
    if (isVisible())
        refresh();
}

void HistoryWindow::chooseSpan(std::size_t span)
{
    // Works while paused too: the new span then ends at the same held m_end.
    m_span = span;
    m_spanButtons[span]->setChecked(true);
    refresh();
}

void HistoryWindow::togglePause()
{
    m_paused = !m_paused;
    m_pause->setText(m_paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    if (!m_paused) {
        m_end = record::now();
        refresh();
    }
}

void HistoryWindow::refresh()
{
    // The chart covers the span's length back from m_end, even where the history holds no polls
    // for part of it.
    const Timestamp from = m_end - kHistorySpans[m_span].length;
    m_view = m_history.view(m_span, m_end);
    m_drawn = m_chart->showView(m_view, from, m_end);
    // The pointer may have stayed still while the chart moved under it, so the marker and readout
    // are worked out again, after m_drawn is replaced.
    pointAt(m_chart->pointerTime());
}

QString HistoryWindow::readout() const
{
    return m_readout->text();
}

void HistoryWindow::pointAt(std::optional<Timestamp> time)
{
    m_chart->setMarker(time);
    // No time means the pointer is off the plot, so the text goes along with the marker.
    if (!time) {
        m_readout->clear();
        return;
    }
    // Near enough is a pixel or two, and at least the spacing of the polls.
    const auto pixel = kHistorySpans[m_span].length / m_chart->plotWidth();
    const HistoryColumn *column = columnNear(m_drawn, *time, std::max(kHistoryJoinLimit / 2, 2 * pixel));
    m_readout->setText(column ? timeText(*column) + QStringLiteral("   ") + QString::fromStdString(valuesText(*column))
                              : localTime(*time, "HH:mm:ss") + QStringLiteral("   No poll"));
}

void HistoryWindow::savePicture()
{
    // The proposed name carries m_end, which during a pause is the held time and not the clock's.
    const auto path = ui::chooseFile(this, {ui::FileDialogMode::Save, QStringLiteral("Save picture"),
                                            proposedName(m_end, "png"), QStringLiteral("PNG images (*.png)"),
                                            QStringLiteral("png")});
    if (!path)
        return;
    // Encoded in memory first, so that the file itself is written in one go by saveAtomically().
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_chart->widget().grab().toImage().save(&buffer, "PNG");
    saveAtomically(*path, std::string_view(png.constData(), std::size_t(png.size())));
}

void HistoryWindow::saveData()
{
    const auto path = ui::chooseFile(this, {ui::FileDialogMode::Save, QStringLiteral("Save data"),
                                            proposedName(m_end, "csv"),
                                            QStringLiteral("CSV files (*.csv);;All files (*)"), QStringLiteral("csv")});
    if (!path)
        return;
    // Writes the polls of the view last drawn, not the whole history; a view without polls gives
    // the header line alone.
    std::string text = std::string(kReadingsHeader) + "\n";
    for (const HistoryPoll &poll : historyRows(m_view))
        text += readingsRow(poll.time, {poll.words[0], poll.words[1], poll.words[2], poll.words[3]}, poll.din) + "\n";
    saveAtomically(*path, text);
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    // A last poll stamped later than the clock keeps its place, so the edge never moves back here;
    // a paused window keeps its held edge. This comes before the base class call so that the new
    // edge is in place for it.
    if (!m_paused)
        m_end = std::max(m_end, record::now());
    // Draws the chart up to now.
    ui::ToolWindow::showEvent(event);
}

void HistoryWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pixel columns the lines are merged into follow the chart's width.
    if (isVisible())
        refresh();
}

} // namespace pendra
