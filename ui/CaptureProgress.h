// The status line of a capture: nothing for its first 300 ms, then "Warte auf Board …"
// until the first byte and "Empfange 1234 von 4101 Bytes" after it, updated a few times a
// second; at its end what was wrong with the reply, if anything. Once a capture has had no
// answer, the next ones keep saying so until bytes come again, instead of "Warte auf
// Board …" in between.
#pragma once

#include "ReplyVerdict.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;

namespace ui {

class LineThread;
struct LineState;

inline constexpr int kProgressDelayMs = 300;
inline constexpr int kProgressUpdateMs = 250;

// The progress text for `received` of `expected` bytes.
QString progressText(int received, int expected);

// What the status line says after a capture: the port that went away, else that nothing
// came on the port, else what was wrong with the reply (empty when nothing was).
QString captureEndText(const LineState &line, const framing::ReplyVerdict &reply);

class CaptureProgress {
public:
    CaptureProgress(QLabel &statusLine, const LineThread &line);

    // A capture of `expectedBytes` has been posted to the line thread.
    void started(int expectedBytes);
    // It has ended with `reply` on a line in the state `line`; says so.
    void ended(const LineState &line, const framing::ReplyVerdict &reply);
    // It was abandoned: the status line is cleared.
    void abandoned();

private:
    void show();

    QLabel &m_statusLine;
    const LineThread &m_line;
    QTimer m_timer;
    int m_expected = 0;
    QString m_noAnswer;   // what the last capture said when nothing came; else empty
};

} // namespace ui
