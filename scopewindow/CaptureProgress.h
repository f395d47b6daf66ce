// The status line of a capture: nothing for its first 300 ms, then "Warte auf Board …"
// until the first byte and "Empfange 1234 von 4101 Bytes" after it; at its end what was
// wrong with the reply, if anything. Once a capture has had no answer, the next ones keep
// saying so until bytes come again, instead of "Warte auf Board …" in between.
//
// The count follows the bytes as they come, at most ten times a second, and only while the
// window is seen: nothing wakes the window while the board is silent or the window is
// hidden or minimised.
#pragma once

#include "framing/ReplyVerdict.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QLabel;

namespace ui {

class LineThread;
struct LineState;

inline constexpr int kProgressDelayMs = 300;
inline constexpr int kProgressUpdateMs = 100;

// The progress text for `received` of `expected` bytes.
QString progressText(int received, int expected);

// What the status line says after a capture: the port that went away, else that nothing
// came on the port, else what was wrong with the reply (empty when nothing was).
QString captureEndText(const LineState &line, const framing::ReplyVerdict &reply);

class CaptureProgress : public QObject {
public:
    CaptureProgress(QLabel &statusLine, LineThread &line);
    ~CaptureProgress() override;

    // A capture of `expectedBytes` has been posted to the line thread.
    void started(int expectedBytes);
    // It has ended with `reply` on a line in the state `line`; says so.
    void ended(const LineState &line, const framing::ReplyVerdict &reply);
    // It was abandoned: the status line is cleared.
    void abandoned();

private:
    // Follows the window being shown, hidden or minimised.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool seen() const;
    // Shows the count now and waits for the next byte.
    void show();
    // A byte came after the count shown: shows it, or once the update interval is over.
    void bytesCame();
    // No more updates until show().
    void pause();
    void stop();

    QLabel &m_statusLine;
    LineThread &m_line;
    QTimer m_delay;        // the first 300 ms
    QTimer m_nextUpdate;   // the rest of an update interval
    int m_expected = 0;
    bool m_showing = false;   // the delay is over and the capture runs
    std::chrono::steady_clock::time_point m_shownAt;
    QString m_noAnswer;   // what the last capture said when nothing came; else empty
};

} // namespace ui
