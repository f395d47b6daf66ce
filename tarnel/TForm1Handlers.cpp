// Start-up, port choice, the capture handlers and the handlers that change the settings.
#include "TForm1.h"

#include "Colors.h"
#include "ComChoice.h"
#include "Layout.h"
#include "PortFailure.h"
#include "NumberField.h"
#include "ReplyStatus.h"
#include "SerialLine.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <memory>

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
    OpenFailure com2Failure, com1Failure;
    const bool com2Opened = m_comChoice.openNow(kCom2, com2Failure);
    m_comChoice.mark(kCom2);
    if (!com2Opened) {
        if (m_comChoice.openNow(kCom1, com1Failure))
            m_comChoice.mark(kCom1);
        else
            ui::showPortFailure(ui::kNoComOpened, {com2Failure, com1Failure},
                                portadvice::Language::German);
    }
    FarbeA = ui::hotLight();
    FarbeB = ui::kFuchsia;
    m_settings.Linienabstand = 25;
    m_settings.Flanke = tarnel::kEdgeRising;
    setWindowTitle(QString::fromLatin1(kTwoChannelCaption));
    Timer1->setInterval(tarnel::layout::kTimer1IntervalMs);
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
    const int item = RadioGroup1Items[kCom1]->isChecked() ? kCom1 : kCom2;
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

void TForm1::StartClick()
{
    Start->hide();
    Stopp->show();
    Timer1->start();
    GrueneLinien(m_settings.Linienabstand);
}

void TForm1::StoppClick()
{
    Start->show();
    Stopp->hide();
    Timer1->stop();
}

void TForm1::Timer1Timer()
{
    // Off for the whole pass, so ticks never pile up: the end of the capture switches it
    // on again, and an error while drawing leaves it off. A tick can meet a capture under
    // way only when Start was clicked during one; that capture's end goes on with the cycle.
    Timer1->stop();
    if (!m_capturing)
        startCapture();
}

void TForm1::SingelClick()
{
    if (Start->isHidden()) {
        Start->show();
        Stopp->hide();
        Timer1->stop();
    }
    if (m_capturing)
        m_singleShotDue = true;
    else
        startCapture();
}

namespace {

struct Captured {
    tarnel::Record record;
    tarnel::CaptureResult result;
};

} // namespace

void TForm1::startCapture()
{
    // Settings are taken now; a change made while the capture runs goes out with the next.
    const tarnel::CaptureSettings settings = m_settings;
    m_capturing = true;
    m_captureJob = m_lineThread.post(
        [settings](SerialLine &line) {
            auto captured = std::make_unique<Captured>();
            captured->result = tarnel::Aufnahme(line, settings, captured->record);
            return captured;
        },
        [this, settings](std::unique_ptr<Captured> captured, const ui::LineState &line) {
            captureEnded(settings, captured->record, captured->result, line);
        });
    m_progress->started(tarnel::replyLength(settings.ZweiKanal));
}

void TForm1::captureEnded(const CaptureSettings &settings, const Record &record,
                          const CaptureResult &result, const ui::LineState &line)
{
    m_capturing = false;
    m_progress->ended(line, result.reply.received, result.reply.expected, result.reply.moreFollowed);
    // The window's record changes whole, here and only here; WerteB only in two-channel mode.
    m_record.WerteA = record.WerteA;
    if (settings.ZweiKanal == 1)
        m_record.WerteB = record.WerteB;
    // A threshold that never came is no value of the board's: the field keeps the last one.
    if (result.threshold != SerialLine::kNoData)
        TriggerWert->setText(QString::number(result.threshold));
    recordCaptured(settings, result);
    // Before the drawing, which may fail: a single shot asked for is a click of its own.
    if (m_singleShotDue) {
        m_singleShotDue = false;
        startCapture();
    }
    Fensteranfang = ScrollBar1->value();
    PlotA(Fensteranfang);
    if (settings.ZweiKanal == 1)
        PlotB(Fensteranfang);
    if (Start->isHidden() && !m_capturing)
        Timer1->start();
}

void TForm1::followUp()
{
    if (m_singleShotDue) {
        m_singleShotDue = false;
        startCapture();
    } else if (Start->isHidden()) {
        Timer1->start();
    }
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

void TForm1::SteigendeFlankeClick()
{
    SteigendeFlanke->hide();
    FalledeFlanke->show();
    m_settings.Flanke = tarnel::kEdgeFalling;
}

void TForm1::FalledeFlankeClick()
{
    FalledeFlanke->hide();
    SteigendeFlanke->show();
    m_settings.Flanke = tarnel::kEdgeRising;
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
