// The status line while a capture runs: nothing for its first 300 ms, then "Warte auf
// Board …" until the first byte and "Empfange 1234 von 4101 Bytes" after it, until the
// capture's own status takes its place. The text follows the bytes as they come, at most
// ten times a second, and only while the window is seen: nothing wakes the window while
// the board is silent or the window is hidden or minimised.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QLabel;

namespace ui {

class LineThread;

inline constexpr int kProgressDelayMs = 300;
inline constexpr int kProgressUpdateMs = 100;

// The progress text for `received` of `expected` bytes.
QString progressText(int received, int expected);

class CaptureProgress : public QObject {
public:
    CaptureProgress(QLabel &statusLine, LineThread &line);
    ~CaptureProgress() override;

    // A capture of `expectedBytes` has been posted to the line thread.
    void started(int expectedBytes);
    // It has ended or was abandoned; the caller sets the status line's text.
    void ended();

private:
    // Follows the window being shown, hidden or minimised.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool seen() const;
    // Shows the count now and waits for the next byte.
    void show();
    // A byte came after the count shown: shows it, or once the update interval is over.
    void bytesCame();
    void pause();

    QLabel &m_statusLine;
    LineThread &m_line;
    QTimer m_delay;        // the first 300 ms
    QTimer m_nextUpdate;   // the rest of an update interval
    int m_expected = 0;
    bool m_showing = false;   // the delay is over and the capture runs
    std::chrono::steady_clock::time_point m_shownAt;
};

} // namespace ui
