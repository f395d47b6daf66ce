// The handlers of the main window: start-up, port choice, the capture cycle and single
// shot, and the controls that change the settings, level and offsets for the next capture.
#include "borvis/window/TForm1.h"

#include "borvis/window/Layout.h"
#include "widgets/Colors.h"
#include "widgets/NumberField.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace borvis {

void TForm1::FormCreate()
{
    // COM1 first; COM2 only when COM1 fails. Marking Com2 shows the port that opened and
    // opens nothing further. The window is not shown yet, so it may wait for the line here.
    m_session->openAtStart(0);
    FarbeA = ui::hotLight();
    FarbeB = ui::kFuchsia;
    m_settings.Triggerquelle = borvis::kSourceA;
    m_settings.Flanke = borvis::kEdgeRising;
    Timer1->stop();
    m_timebaseButtons[0]->setChecked(true);
    RadioButton1Click();
}

void TForm1::RadioGroup1Click()
{
    m_session->pickPort(m_comItems->checkedId());
}

void TForm1::startClick()
{
    m_session->start();
}

void TForm1::StoppClick()
{
    m_session->stop();
}

void TForm1::Timer1Timer()
{
    // A tick that meets a capture under way, or the error box of a failed pass, starts
    // none; the timer runs on.
    m_session->tick();
}

void TForm1::Button9Click()
{
    m_session->singleShot();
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

ui::ControlPair TForm1::edgeButtons() const
{
    return {SpeedButton1, SpeedButton3};
}

void TForm1::chooseEdge(std::uint8_t flanke)
{
    edgeButtons().show(flanke == borvis::kEdgeRising);
    m_settings.Flanke = flanke;
}

void TForm1::SpeedButton1Click() { chooseEdge(borvis::kEdgeFalling); }
void TForm1::SpeedButton3Click() { chooseEdge(borvis::kEdgeRising); }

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
