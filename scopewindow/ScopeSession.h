// The capture cycle of a scope window, one mechanism for every scope board: the timer and
// its ticks, Start, Stopp and the single shot, the capture posted to the line thread with
// its progress and its end, the port choice, the record shown (captured or opened from a
// file) with its file and picture actions, and what ends a capture under way.
//
// A capture under way is abandoned, and nothing of it is stored, drawn or shown as
// progress, whenever the record it would bring is no longer wanted: on a change of port,
// when a record is opened from a file, and when the window closes; a result that comes
// for a capture given up, even one already finished and on its way to the window, is
// dropped. An exchange that fails ends its capture with the error box, and the cycle goes
// on. The board's cycle rules (its descriptor) say whether the timer pauses during a
// capture and whether a single shot stops the cycle; the window supplies the capture and
// the drawing (ScopeWindow).
#pragma once

#include "board/ScopeBoard.h"
#include "portui/LineThread.h"
#include "record/Record.h"
#include "scopewindow/CaptureProgress.h"
#include "scopewindow/ComChoice.h"
#include "scopewindow/ShownSamples.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QWidget;
class SerialLine;

namespace ui {

class PaintBox;
class RecordActions;

// One capture as the window sets it up when it starts: the reply's length for the
// progress, and the exchange that runs on the line thread and gives the record.
struct CaptureJob {
    int expectedBytes = 0;
    std::function<record::Record(framing::FramedLine &line)> run;
};

// What a scope window does for its cycle. Each call runs on the window's thread.
class ScopeWindow {
public:
    virtual ~ScopeWindow() = default;
    // A capture with the settings as they stand now. May throw for a setting that does
    // not fit; then no capture starts.
    virtual CaptureJob prepareCapture() = 0;
    // A captured record has come: the window keeps it and shows its values.
    virtual void captured(const record::Record &record) = 0;
    // A record opened from a file: the window sets its controls as the user's clicks
    // would and keeps it. May throw, which ends the opening.
    virtual void opened(const record::Record &record) = 0;
    // Draws the record kept last; may throw (a field that does not hold a number).
    virtual void draw(const record::Record &shown) = 0;
};

// The window's controls the cycle works with.
struct ScopeControls {
    PaintBox *area = nullptr;
    QLabel *statusLine = nullptr;
    // Which samples the window shows and where; shownRecord is the session's own.
    ScopeView view;
    // The Com item marked at first, and how an item that becomes marked is shown.
    int firstComItem = 0;
    std::function<void(int item)> showComItem;
};

class ScopeSession {
public:
    // Makes the timer "Timer1" (off) and the record actions on `window`. From then on every
    // exchange with `line` runs on the session's line thread.
    ScopeSession(QWidget &window, ScopeWindow &scope, SerialLine &line,
                 const board::ScopeBoard &board, ScopeControls controls);
    ScopeSession(const ScopeSession &) = delete;
    ScopeSession &operator=(const ScopeSession &) = delete;

    // The start-up's opens, before the window shows: `firstItem`'s port, else the other's;
    // the one that opened is marked, and when neither does the box says so.
    void openAtStart(int firstItem);

    // The events of the cycle.
    void start();           // the timer runs
    void stop();            // it stops; a capture under way ends as usual
    void tick();            // a tick of the timer
    void singleShot();      // one capture now, or after the one under way
    void pickPort(int item);
    // The marked port opened again: the device behind it has changed.
    void reopenPort();

    // Start has been clicked and Stopp has not, nor a single shot that stops the cycle.
    bool running() const { return m_running; }
    // A capture has been posted and has not ended yet.
    bool capturing() const { return m_capturing; }
    // The record on the screen, captured or opened; nullptr before any.
    const record::Record *shown() const { return m_shown ? &*m_shown : nullptr; }

    QTimer &timer() const { return *m_timer; }
    const LineThread &lineThread() const { return m_line; }
    int comItem() const { return m_comChoice.markedItem(); }
    RecordActions &recordActions() const { return *m_actions; }

private:
    // Opens another port, or the same one again, through `open`; the capture under way
    // belongs to the port being left.
    void changePort(const std::function<void()> &open);
    // What a capture's exchange gave: its record, or the error it ended with.
    struct CaptureOutcome {
        std::optional<record::Record> record;
        std::exception_ptr error;
    };

    void startCapture();
    void captureEnded(std::uint64_t generation, CaptureOutcome &outcome, const LineState &line);
    // A single shot asked for while a capture ran follows it, as a click of its own.
    bool followSingleShot();
    // A tick that fell due while a capture ran starts the next one at once.
    void followWaitingTick();
    // A pausing timer runs again once no capture is under way, while the cycle runs.
    void resumeTimer();
    // Gives up the capture under way, if any. True when there was one.
    bool abandonCapture();
    void openRecord(const record::Record &opened);

    ScopeWindow &m_scope;
    const board::ScopeBoard &m_board;
    LineThread m_line;
    ComChoice m_comChoice;
    CaptureProgress m_progress;
    QTimer *m_timer;
    RecordActions *m_actions = nullptr;
    std::optional<record::Record> m_shown;
    LineThread::JobId m_captureJob = 0;
    // Counts the captures started and abandoned: a result that comes for any but the
    // capture under way belongs to one given up and is dropped.
    std::uint64_t m_captureGeneration = 0;
    bool m_capturing = false;
    bool m_running = false;
    bool m_singleShotDue = false;
    bool m_tickDue = false;
};

} // namespace ui
