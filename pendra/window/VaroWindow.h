// The window VARO, the whole of the Pendra panel: it opens the port when created, polls
// the board on Timer1 (digital outputs from the output boxes; analog inputs into bars and
// volt texts; digital inputs into the input boxes), writes an analog output whenever its
// scroll bar moves, moves the board between COM1 and COM2 and closes the port when closed.
// All state lives in the controls. Every handler runs inside ui::guarded.
#pragma once

#include "Controls.h"
#include "LineThread.h"
#include "Panel.h"
#include "PanelCaption.h"
#include "VaroLayout.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QTimer;
class SerialLine;

namespace pendra {

class PictureBox;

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
    // The caption names a port that went away while it is waited for, and says when the
    // last poll's reply did not come whole.
    void showLineState(const ui::LineState &line);
    Com selectedCom() const;

    ui::LineThread m_lineThread;
    ui::LineThread::JobId m_pollJob = 0;
    bool m_polling = false;   // a poll has been posted and its readings are not shown yet
    ReplyState m_reply = ReplyState::NotYet;   // of the last poll shown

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
