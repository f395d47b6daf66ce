// The poll cycle of the Pendra panel, apart from its window: Timer1 and its ticks, each
// poll on the line thread with the output byte the window's boxes make, its readings handed
// to the window and added to the history and the log; the start's opens, the moves between
// COM1 and COM2 and the devices changed under "Ports…", with their boxes; the line's state
// and the log for the caption; and the port closed with the window.
//
// A poll whose reply did not come whole is shown as the window shows it, and is a gap in
// the history and no row in the log. Boxes, errors included, stop no poll: while one is
// open the ticks go on polling, but for the panel's own port message, during which the
// port is closed. A tick that meets a poll under way (a board that does not answer) starts
// none. A poll that throws ends as a failed one; the first of a run of them shows its error.
#pragma once

#include "pendra/core/History.h"
#include "pendra/core/Panel.h"
#include "pendra/core/PanelCaption.h"
#include "portui/LineThread.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class QWidget;
class SerialLine;

namespace pendra {

class ReadingsLog;

// What the panel window does for the session. Each call runs on the window's thread.
class PanelView {
public:
    virtual ~PanelView() = default;
    // The port whose option button is selected, and the output byte of the output boxes,
    // as they stand now.
    virtual Com selectedCom() const = 0;
    virtual int outputByte() const = 0;
    // Marks the port the start opened (or tried last), starting no move.
    virtual void showCom(Com com) = 0;
    // The readings of a poll that wrote `outputByte`.
    virtual void showReadings(int outputByte, const PollReadings &readings) = 0;
    // A poll has gone into the history.
    virtual void historyGrew(Timestamp time) = 0;
    // A log started or stopped.
    virtual void showLogging(bool logging) = 0;
    // What the caption and the port buttons say.
    virtual void showState(const PanelState &state) = 0;
};

class PanelSession {
public:
    // Makes Timer1 on `window`, running at the start's interval. From then on every
    // exchange with `line` runs on the session's line thread.
    PanelSession(QWidget &window, PanelView &view, SerialLine &line);
    PanelSession(const PanelSession &) = delete;
    PanelSession &operator=(const PanelSession &) = delete;

    // The start, before the window shows: COM1, else COM2, the read time-out, the box when
    // neither opened; then the poll interval.
    void openAtStart();
    // The window closes: whatever is under way is given up, the port closed, no more ticks.
    void close();
    // Moves the board to `com`: closes the port and opens that one, also when it is the
    // port in use (a retry).
    void moveTo(Com com);
    // The devices of the ports `changed` are new: the selected one, if among them, opens again.
    void portsChanged(const std::vector<int> &changed);
    // Sets analog output `command` (64 or 65) to `value`.
    void writeAnalogOutput(int command, int value);
    // A tick of Timer1: one poll.
    void tick();

    // Logs every whole poll to the file the chosen name leads to (LogFileName); throws with
    // the reason when that file cannot take the log.
    void startLog(const std::filesystem::path &chosen);
    void stopLog();
    bool logging() const { return bool(m_log); }
    // The file the polls are logged to; empty when none.
    std::string logFile() const;

    const History &history() const { return m_history; }
    QTimer &timer() const { return *m_timer; }
    const ui::LineThread &lineThread() const { return m_line; }

private:
    void showLineState(const ui::LineState &line);
    void showState();
    // A poll's readings go into the history; a log that could not go on stops.
    void recordPoll(Timestamp time, const PollReadings &readings, const std::shared_ptr<ReadingsLog> &log,
                    const std::optional<std::string> &logStop);
    // Shows the error that ended a poll, unless the poll before failed too.
    void reportPollFailure(const std::exception_ptr &failure);

    PanelView &m_view;
    ui::LineThread m_line;
    QTimer *m_timer;
    ui::LineThread::JobId m_pollJob = 0;
    bool m_polling = false;          // a poll has been posted and its readings are not shown yet
    bool m_lastPollFailed = false;   // the last poll ended with an error
    bool m_portMessageOpen = false;  // no polls while it is: the port is closed then
    ReplyState m_reply = ReplyState::NotYet;   // of the last poll shown
    ui::LineState m_lineState;                 // after the last exchange shown

    History m_history;
    // Shared with the polls under way on the line thread, which write the rows.
    std::shared_ptr<ReadingsLog> m_log;
};

} // namespace pendra
