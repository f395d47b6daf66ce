/*
 * Words the status line of a capture and keeps it current. started() arms a timer whose ticks poll
 * the line thread's byte count, and ended() or abandoned() stops it. A "no answer" text outlives
 * its capture, so that repeated captures of a silent board do not flicker between two messages.
 */
#include "CaptureProgress.h"

#include "LineThread.h"
#include "ReplyStatus.h"

#include <QLabel>

namespace ui {

QString progressText(int received, int expected)
{
    if (received == 0)
        return QStringLiteral("Warte auf Board …");
    return QStringLiteral("Empfange %1 von %2 Bytes").arg(received).arg(expected);
}

QString captureEndText(const LineState &line, const framing::ReplyVerdict &reply)
{
    // A port that went away explains a missing reply better than the reply's count does.
    if (!line.lostDevice.empty())
        return lostPortText(line.lostDevice);
    if (reply.received == 0)
        return noAnswerText(line.device);
    return replyStatusText(reply);
}

CaptureProgress::CaptureProgress(QLabel &statusLine, const LineThread &line)
    : m_statusLine(statusLine), m_line(line)
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_statusLine, [this] { show(); });
}

void CaptureProgress::started(int expectedBytes)
{
    m_expected = expectedBytes;
    // The old text stays until the first tick, so a capture that ends within the delay never shows
    // progress. m_noAnswer is kept on purpose for show().
    m_timer.start(kProgressDelayMs);
}

void CaptureProgress::ended(const LineState &line, const framing::ReplyVerdict &reply)
{
    m_timer.stop();
    const QString text = captureEndText(line, reply);
    // Remembered only when nothing came on a port that is still there; a received byte or a lost
    // port clears it.
    m_noAnswer = reply.received == 0 && line.lostDevice.empty() ? text : QString();
    m_statusLine.setText(text);
}

void CaptureProgress::abandoned()
{
    m_timer.stop();
    m_noAnswer.clear();
    m_statusLine.clear();
}

void CaptureProgress::show()
{
    // The first tick came after the longer start delay; from here on the shorter update interval
    // applies.
    m_timer.setInterval(kProgressUpdateMs);
    const int received = m_line.bytesReceived();
    m_statusLine.setText(received == 0 && !m_noAnswer.isEmpty() ? m_noAnswer
                                                                 : progressText(received, m_expected));
}

} // namespace ui
