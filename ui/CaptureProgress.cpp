#include "CaptureProgress.h"

#include "LineThread.h"

#include <QLabel>

namespace ui {

QString progressText(int received, int expected)
{
    if (received == 0)
        return QStringLiteral("Warte auf Board …");
    return QStringLiteral("Empfange %1 von %2 Bytes").arg(received).arg(expected);
}

CaptureProgress::CaptureProgress(QLabel &statusLine, const LineThread &line)
    : m_statusLine(statusLine), m_line(line)
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_statusLine, [this] { show(); });
}

void CaptureProgress::started(int expectedBytes)
{
    m_expected = expectedBytes;
    m_timer.start(kProgressDelayMs);
}

void CaptureProgress::ended()
{
    m_timer.stop();
}

void CaptureProgress::show()
{
    m_timer.setInterval(kProgressUpdateMs);
    m_statusLine.setText(progressText(m_line.bytesReceived(), m_expected));
}

} // namespace ui
