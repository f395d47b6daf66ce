// Start-up, port choice, the capture handlers and the handlers that change the settings.
#include "tarnel/window/TForm1.h"

#include "tarnel/window/Layout.h"
#include "widgets/Colors.h"
#include "widgets/NumberField.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kCom1 = 0;
constexpr int kCom2 = 1;
constexpr const char *kTwoChannelCaption = "Zwei-Kanal Betrieb";
constexpr const char *kOneChannelCaption = "Ein-Kanal Betrieb";

QFont sourceFont(QFont font, bool chosen)
{
    font.setPixelSize(chosen ? tarnel::layout::kLargeFontPx : tarnel::layout::kSmallSourceFontPx);
    return font;
}

} // namespace

namespace tarnel {

void TForm1::FormCreate()
{
    // COM2 first, COM1 only when COM2 fails; Com2 stays marked when neither opens. The
    // window is not shown yet, so it may wait for the line thread here.
    m_session->openAtStart(kCom2);
    FarbeA = ui::hotLight();
    FarbeB = ui::kFuchsia;
    m_settings.Linienabstand = 25;
    m_settings.Flanke = tarnel::kEdgeRising;
    setWindowTitle(QString::fromLatin1(kTwoChannelCaption));
    Timer1->stop();
    RadioButtons[0]->setChecked(true);
    RadioButton1Click();
    m_settings.ZweiKanal = 1;
}

QString TForm1::statusText() const
{
    return m_statusLine->text();
}

void TForm1::RadioGroup1Click()
{
    m_session->pickPort(RadioGroup1Items[kCom1]->isChecked() ? kCom1 : kCom2);
}

void TForm1::StartClick()
{
    Start->hide();
    Stopp->show();
    m_session->start();
    GrueneLinien(m_settings.Linienabstand);
}

void TForm1::StoppClick()
{
    Start->show();
    Stopp->hide();
    m_session->stop();
}

void TForm1::Timer1Timer()
{
    // The timer is off for the whole pass, so ticks never pile up; an error while drawing
    // leaves it off until Stopp and Start.
    m_session->tick();
}

void TForm1::SingelClick()
{
    // A single shot always leaves the scope stopped.
    if (Start->isHidden()) {
        Start->show();
        Stopp->hide();
    }
    m_session->singleShot();
}

void TForm1::ZKanalClick()
{
    ZKanal->hide();
    EKanal->show();
    setWindowTitle(QString::fromLatin1(kOneChannelCaption));
    m_settings.ZweiKanal = 0;
}

void TForm1::EKanalClick()
{
    ZKanal->show();
    EKanal->hide();
    setWindowTitle(QString::fromLatin1(kTwoChannelCaption));
    m_settings.ZweiKanal = 1;
}

void TForm1::chooseSource(std::uint8_t source, QPushButton *chosen)
{
    for (QPushButton *button : {AKanal, BKanal, Externtrigger})
        button->setFont(sourceFont(button->font(), button == chosen));
    m_settings.Triggerquelle = source;
    // The external input has no level on the screen to mark.
    Label5->setVisible(source != tarnel::kSourceExternal);
}

void TForm1::AKanalClick()
{
    chooseSource(tarnel::kSourceA, AKanal);
}

void TForm1::BKanalClick()
{
    chooseSource(tarnel::kSourceB, BKanal);
}

void TForm1::ExterntriggerClick()
{
    chooseSource(tarnel::kSourceExternal, Externtrigger);
}

ui::ControlPair TForm1::edgeButtons() const
{
    return {SteigendeFlanke, FalledeFlanke};
}

void TForm1::chooseEdge(std::uint8_t flanke)
{
    edgeButtons().show(flanke == tarnel::kEdgeRising);
    m_settings.Flanke = flanke;
}

void TForm1::SteigendeFlankeClick()
{
    chooseEdge(tarnel::kEdgeFalling);
}

void TForm1::FalledeFlankeClick()
{
    chooseEdge(tarnel::kEdgeRising);
}

void TForm1::NLinAPlusClick()
{
    ui::stepByteFieldUp(*Edit2);
}

void TForm1::NLinAMinusClick()
{
    ui::stepByteFieldDown(*Edit2);
}

void TForm1::NLinBPlusClick()
{
    ui::stepByteFieldUp(*Edit3);
}

void TForm1::NLinBMinusClick()
{
    ui::stepByteFieldDown(*Edit3);
}

void TForm1::chooseTimebase(int index)
{
    m_settings.Zeitbasis = index;
    m_settings.Linienabstand = tarnel::kTimebases[index].linienabstand;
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
void TForm1::RadioButton10Click() { chooseTimebase(9); }
void TForm1::RadioButton11Click() { chooseTimebase(10); }
void TForm1::RadioButton12Click() { chooseTimebase(11); }

} // namespace tarnel
