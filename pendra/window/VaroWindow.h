// The window VARO, the whole of the Pendra panel, with its controls wired to the panel's
// session (PanelSession), which polls the board on Timer1: the output boxes give each
// poll's output byte, the analog inputs show in bars and volt texts and the digital inputs
// in the input boxes; a scroll bar writes its analog output whenever it moves, the option
// buttons move the board between COM1 and COM2, and closing the window closes the port.
// Its context menu adds, without moving a control: "History" (Ctrl+H), the strip chart of
// the inputs, where the build has a chart library; "Log to file…" / "Stop logging"
// (Ctrl+L), a row per poll appended to a CSV file while the caption names it; and
// "Ports…". Every handler runs inside ui::guarded.
#pragma once

#include "pendra/core/History.h"
#include "pendra/core/Panel.h"
#include "pendra/core/PanelCaption.h"
#include "pendra/session/PanelSession.h"
#include "pendra/window/VaroLayout.h"
#include "portui/LineThread.h"
#include "widgets/Controls.h"

#include <QWidget>

#include <array>
#include <functional>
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

class VARO : public QWidget, private PanelView {
public:
    // Builds the controls and the session with Timer1 running, and runs VAROLoad. From then
    // on every exchange with `line` runs on the session's line thread.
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
    const History &history() const { return m_session.history(); }
    // The file the polls are logged to; empty when none.
    std::string logFile() const { return m_session.logFile(); }

    // The thread that runs the exchanges; tests wait for it to fall idle.
    const ui::LineThread &lineThread() const { return m_session.lineThread(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildInputs();
    void buildOutputs();
    // Eight boxes "Check<firstNumber>".. for bits 0..7 of one row.
    std::array<QCheckBox *, 8> buildCheckRow(QWidget *frame, int firstNumber,
                                             const std::array<int, 8> &leftByBit, int top);
    // A place in twips as the screen's pixels.
    ui::Place pixels(const TwipsRect &where) const;
    void place(QWidget *control, const NamedRect &where) const;
    void showAnalogOutput(QScrollBar *scrollBar, QLineEdit *text, int command);

    // What the session asks of the window and shows on it.
    Com selectedCom() const override;
    int outputByte() const override;
    void showCom(Com com) override;
    void showReadings(int outputValue, const PollReadings &readings) override;
    void historyGrew(Timestamp time) override;
    void showLogging(bool logging) override;
    // The caption names a port that went away while it is waited for, says when the last
    // poll's reply did not come whole, and names the file being logged to; the port
    // buttons' tooltips name their devices.
    void showState(const PanelState &state) override;
    // The COM buttons' tooltips: the device each COM means now, from the start on.
    void showComDevices();

    PanelSession m_session;
    std::function<void(Timestamp)> m_historyPolled;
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
