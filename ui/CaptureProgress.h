// The status line while a capture runs: nothing for its first 300 ms, then "Warte auf
// Board …" until the first byte and "Empfange 1234 von 4101 Bytes" after it, updated a
// few times a second, until the capture's own status takes its place.
#pragma once

#include <QObject>
#include <QTimer>

class QLabel;

namespace ui {

class LineThread;

inline constexpr int kProgressDelayMs = 300;
inline constexpr int kProgressUpdateMs = 250;

// The progress text for `received` of `expected` bytes.
QString progressText(int received, int expected);

class CaptureProgress {
public:
    CaptureProgress(QLabel &statusLine, const LineThread &line);

    // A capture of `expectedBytes` has been posted to the line thread.
    void started(int expectedBytes);
    // It has ended or was abandoned; the caller sets the status line's text.
    void ended();

private:
    void show();

    QLabel &m_statusLine;
    const LineThread &m_line;
    QTimer m_timer;
    int m_expected = 0;
};

} // namespace ui
