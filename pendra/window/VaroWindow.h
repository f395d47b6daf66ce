// The window VARO, the whole of the Pendra panel: it opens the port when created, polls
// the board on Timer1 (digital outputs from the output boxes; analog inputs into bars and
// volt texts; digital inputs into the input boxes), writes an analog output whenever its
// scroll bar moves, moves the board between COM1 and COM2 and closes the port when closed.
// Its context menu adds, without moving a control: "History" (Ctrl+H), the strip chart of
// the inputs, where the build has a chart library; and "Log to file…" / "Stop logging"
// (Ctrl+L), a row per poll appended to a CSV file while the caption names it. Each poll
// whose reply came whole goes into the history and the log; any other is a gap in the
// one and no row in the other. The boxes of the tools stop no poll. Every handler runs
// inside ui::guarded.
#pragma once

#include "Controls.h"
#include "History.h"
#include "LineThread.h"
#include "Panel.h"
#include "PanelCaption.h"
#include "VaroLayout.h"

#include <QWidget>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QTimer;
class SerialLine;

namespace pendra {

class PictureBox;
class ReadingsLog;

class VARO : public QWidget {
public:
    // Builds the controls, starts Timer1 and runs VAROLoad. From then on every exchange
    // with `line` runs on the window's line thread.
    explicit VARO(SerialLine &line, QWidget *parent = nullptr);

    // Event handlers, one per control event.
    void VAROLoad();
    void VAROUnload();
    void Option1Click();
    void Option2Click();
    void HScroll1Change();
    void HScroll2Change();
    void Timer1Timer();
    // "Log to file…" asks for a file and starts the log; "Stop logging" ends it.
    void toggleLogging();

    // What the History window charts.
    const History &history() const { return m_history; }
    // The file the polls are logged to; empty when none.
    std::string logFile() const;

    // The thread that runs the exchanges; tests wait for it to fall idle.
    const ui::LineThread &lineThread() const { return m_lineThread; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildInputs();
    void buildOutputs();
    // Eight boxes "Check<firstNumber>".. for bits 0..7 of one row.
    std::array<QCheckBox *, 8> buildCheckRow(QWidget *frame, int firstNumber,
                                             const std::array<int, 8> &leftByBit, int top);
    void moveTo(Com com, const char *errorText);
    // A place in twips as the screen's pixels.
    ui::Place pixels(const TwipsRect &where) const;
    void place(QWidget *control, const NamedRect &where) const;
    void showAnalogOutput(QScrollBar *scrollBar, QLineEdit *text, int command);
    void showReadings(int outputValue, const PollReadings &readings);
    // The caption names a port that went away while it is waited for, says when the last
    // poll's reply did not come whole, and names the file being logged to.
    void showLineState(const ui::LineState &line);
    void showCaption();
    // The COM buttons' tooltips: the device each COM means now.
    void showComDevices();
    Com selectedCom() const;
    // A poll's readings go into the history; a log that could not go on stops.
    void recordPoll(Timestamp time, const PollReadings &readings, const std::shared_ptr<ReadingsLog> &log,
                    const std::optional<std::string> &logStop);
    // Shows the error that ended a poll, unless the poll before failed too.
    void reportPollFailure(const std::exception_ptr &failure);
    void stopLogging();

    ui::LineThread m_lineThread;
    ui::LineThread::JobId m_pollJob = 0;
    bool m_polling = false;   // a poll has been posted and its readings are not shown yet
    bool m_lastPollFailed = false;   // the last poll ended with an error
    bool m_portMessageOpen = false;  // no polls while it is: the port is closed then
    ReplyState m_reply = ReplyState::NotYet;   // of the last poll shown
    ui::LineState m_line;                      // after the last exchange shown

    History m_history;
    std::function<void(Timestamp)> m_historyPolled;
    // Shared with the polls under way on the line thread, which write the rows.
    std::shared_ptr<ReadingsLog> m_log;
    QAction *m_logAction = nullptr;

    // Controls keep the names of the window's design.
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    std::array<PictureBox *, 4> m_pictures{};      // Picture1..Picture4 with Shape1..Shape4
    std::array<QLineEdit *, 4> m_analogTexts{};    // Text1..Text4
    std::array<QCheckBox *, 8> m_inputBoxes{};     // Check9..Check16, by bit
    QLineEdit *Text5;
    QScrollBar *HScroll1;
    QScrollBar *HScroll2;
    QLineEdit *Text6;
    QLineEdit *Text7;
    std::array<QCheckBox *, 8> m_outputBoxes{};    // Check1..Check8, by bit
    QLineEdit *Text8;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QTimer *Timer1;
};

} // namespace pendra
