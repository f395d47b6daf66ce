// The handlers of the main window: start-up, port choice, the capture cycle and single
// shot, and the controls that change the settings, level and offsets for the next capture.
#include "TForm1.h"

#include "Colors.h"
#include "Guard.h"
#include "Layout.h"
#include "Messages.h"
#include "PortFailure.h"
#include "NumberField.h"
#include "ReplyStatus.h"
#include "SerialLine.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace borvis {

void TForm1::FormCreate()
{
    // COM1 first; COM2 only when COM1 fails. Marking Com2 shows the port that opened and
    // opens nothing further. The window is not shown yet, so it may wait for the line here.
    OpenFailure com1Failure, com2Failure;
    if (!m_comChoice.openNow(0, com1Failure)) {
        if (m_comChoice.openNow(1, com2Failure))
            m_comChoice.mark(1);
        else
            ui::showPortFailure(ui::kNoComOpened, {com1Failure, com2Failure},
                                portadvice::Language::German);
    }
    FarbeA = ui::hotLight();
    FarbeB = ui::kFuchsia;
    m_settings.Triggerquelle = borvis::kSourceA;
    m_settings.Flanke = borvis::kEdgeRising;
    Timer1->setInterval(kTimerIntervalMs);
    Timer1->stop();
    m_timebaseButtons[0]->setChecked(true);
    RadioButton1Click();
}

void TForm1::RadioGroup1Click()
{
    const int item = m_comItems->checkedId();
    // The capture under way belongs to the port being left: nothing of it is kept.
    const bool abandoned = item != m_comChoice.markedItem() && abandonCapture();
    m_comChoice.pick(item);
    if (abandoned)
        followUp();
}

bool TForm1::abandonCapture()
{
    if (!m_capturing)
        return false;
    m_lineThread.abandon(m_captureJob);
    m_capturing = false;
    m_progress->abandoned();
    return true;
}

void TForm1::startClick()
{
    // start() would restart the count of a running timer.
    if (!Timer1->isActive())
        Timer1->start();
}

void TForm1::StoppClick()
{
    Timer1->stop();
}

void TForm1::Timer1Timer()
{
    // While the error box of a failed pass is open its event loop still delivers ticks:
    // skip them, so that boxes do not stack; the cycle goes on once it is closed. A tick
    // that meets a capture under way starts none; the timer runs on.
    if (ui::messageOpen() || m_capturing)
        return;
    runCapture();
}

void TForm1::Button9Click()
{
    if (m_capturing)
        m_singleShotDue = true;
    else
        runCapture();
}

namespace {

struct Captured {
    borvis::Record record;
    borvis::AufnahmeResult result;
};

} // namespace

void TForm1::runCapture()
{
    const int level = ui::parseInteger(Edit1->text());
    const borvis::Request request =
        borvis::Anforderung(borvis::Steuerbyte(m_settings), level, m_settings.Verzoegerung);
    m_capturing = true;
    m_captureJob = m_lineThread.post(
        [request](SerialLine &line) {
            auto captured = std::make_unique<Captured>();
            captured->result = borvis::Aufnahme(line, request, captured->record);
            return captured;
        },
        [this, settings = m_settings, level](std::unique_ptr<Captured> captured,
                                             const ui::LineState &line) {
            captureEnded(settings, level, captured->record, captured->result, line);
        });
    m_progress->started(borvis::kReplyBytes);
}

void TForm1::captureEnded(const CaptureSettings &settings, std::int32_t level, const Record &record,
                          const AufnahmeResult &result, const ui::LineState &line)
{
    m_capturing = false;
    m_progress->ended(line, result.bytesReceived, borvis::kReplyBytes, result.moreFollowed);
    // The window's record changes whole, here and only here.
    m_record = record;
    Edit4->setText(QString::number(result.head));
    recordCaptured(settings, level, result);
    // A single shot asked for is a click of its own: its errors are its own, not the drawing's.
    followUp();
    PlotA();
    PlotB();
}

void TForm1::followUp()
{
    if (!m_singleShotDue)
        return;
    m_singleShotDue = false;
    ui::guarded([this] { runCapture(); });
}

void TForm1::chooseTriggerSource(QPushButton *chosen, std::uint8_t source)
{
    for (QPushButton *button : {Button7, Button8, Button10}) {
        QFont font = button->font();
        font.setPixelSize(button == chosen ? borvis::layout::kChosenSourceFontPx
                                           : borvis::layout::kOtherSourceFontPx);
        button->setFont(font);
    }
    m_settings.Triggerquelle = source;
    // The marker shows a level on a channel; the external input has none on screen.
    Label12->setVisible(source != borvis::kSourceExternal);
}

void TForm1::Button7Click() { chooseTriggerSource(Button7, borvis::kSourceA); }
void TForm1::Button8Click() { chooseTriggerSource(Button8, borvis::kSourceB); }
void TForm1::Button10Click() { chooseTriggerSource(Button10, borvis::kSourceExternal); }

void TForm1::SpeedButton1Click()
{
    SpeedButton1->hide();
    SpeedButton3->show();
    m_settings.Flanke = borvis::kEdgeFalling;
}

void TForm1::SpeedButton3Click()
{
    SpeedButton3->hide();
    SpeedButton1->show();
    m_settings.Flanke = borvis::kEdgeRising;
}

void TForm1::Button1Click() { ui::stepByteFieldUp(*Edit1); }
void TForm1::Button2Click() { ui::stepByteFieldDown(*Edit1); }
void TForm1::Button3Click() { ui::stepByteFieldUp(*Edit2); }
void TForm1::Button4Click() { ui::stepByteFieldDown(*Edit2); }
void TForm1::Button5Click() { ui::stepByteFieldUp(*Edit3); }
void TForm1::Button6Click() { ui::stepByteFieldDown(*Edit3); }

void TForm1::chooseTimebase(int index)
{
    borvis::applyTimebase(m_settings, borvis::kTimebases[index]);
}

void TForm1::RadioButton1Click() { chooseTimebase(0); }
void TForm1::RadioButton2Click() { chooseTimebase(1); }
void TForm1::RadioButton3Click() { chooseTimebase(2); }
void TForm1::RadioButton4Click() { chooseTimebase(3); }
void TForm1::RadioButton5Click() { chooseTimebase(4); }
void TForm1::RadioButton6Click() { chooseTimebase(5); }
void TForm1::RadioButton7Click() { chooseTimebase(6); }
void TForm1::RadioButton8Click() { chooseTimebase(7); }
void TForm1::RadioButton9Click() { chooseTimebase(8); }

void TForm1::RadioButton10Click()
{
    chooseTimebase(9);
    // No other timebase sets it back. QTimer::setInterval restarts a running timer's
    // count, as a change of interval should; the same interval again is no change.
    if (Timer1->interval() != kSlowTimerIntervalMs)
        Timer1->setInterval(kSlowTimerIntervalMs);
}

} // namespace borvis
