#include "scopewindow/CaptureProgress.h"

#include "portui/LineThread.h"
#include "scopewindow/ReplyStatus.h"

#include <QEvent>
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

CaptureProgress::CaptureProgress(QLabel &statusLine, LineThread &line)
    : m_statusLine(statusLine), m_line(line)
{
    m_delay.setSingleShot(true);
    m_nextUpdate.setSingleShot(true);
    QObject::connect(&m_delay, &QTimer::timeout, this, [this] {
        m_showing = true;
        if (seen())
            show();
    });
    QObject::connect(&m_nextUpdate, &QTimer::timeout, this, [this] { show(); });
    m_statusLine.window()->installEventFilter(this);
}

CaptureProgress::~CaptureProgress()
{
    m_line.callWhenBytesBeyond(0, {});
}

void CaptureProgress::started(int expectedBytes)
{
    m_expected = expectedBytes;
    m_showing = false;
    m_delay.start(kProgressDelayMs);
}

void CaptureProgress::ended(const LineState &line, const framing::ReplyVerdict &reply)
{
    stop();
    const QString text = captureEndText(line, reply);
    m_noAnswer = reply.received == 0 && line.lostDevice.empty() ? text : QString();
    m_statusLine.setText(text);
}

void CaptureProgress::abandoned()
{
    stop();
    m_noAnswer.clear();
    m_statusLine.clear();
}

void CaptureProgress::stop()
{
    m_showing = false;
    m_delay.stop();
    pause();
}

bool CaptureProgress::seen() const
{
    return m_statusLine.isVisible() && !m_statusLine.window()->isMinimized();
}

void CaptureProgress::show()
{
    const int received = m_line.bytesReceived();
    m_statusLine.setText(received == 0 && !m_noAnswer.isEmpty() ? m_noAnswer
                                                                 : progressText(received, m_expected));
    m_shownAt = std::chrono::steady_clock::now();
    m_line.callWhenBytesBeyond(received, [this] { bytesCame(); });
}

void CaptureProgress::bytesCame()
{
    const auto due = m_shownAt + std::chrono::milliseconds(kProgressUpdateMs);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        show();
    else
        m_nextUpdate.start(int(left.count()));
}

void CaptureProgress::pause()
{
    m_nextUpdate.stop();
    m_line.callWhenBytesBeyond(0, {});
}

bool CaptureProgress::eventFilter(QObject *watched, QEvent *event)
{
    // Told by the event itself: while a Hide event is sent, the window may still count as
    // visible.
    if (m_showing) {
        switch (event->type()) {
        case QEvent::Hide:
            pause();
            break;
        case QEvent::Show:
        case QEvent::WindowStateChange:
            if (seen())
                show();
            else
                pause();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
