// The main window of the scope: the controls, the capture handlers and the trace display.
// Controls and handlers carry the names the window has always had; handlers gather
// settings, make one core call and show the result.
#pragma once

#include "scopewindow/ScopeSession.h"
#include "tarnel/core/Capture.h"
#include "tarnel/window/Layout.h"
#include "widgets/ControlPair.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QToolButton;
class SerialLine;

namespace ui {
class PaintBox;
class RecordActions;
}

namespace tarnel {

class TForm1 : public QWidget, private ui::ScopeWindow {
public:
    // Builds the window and runs FormCreate, which opens the port on `line`; any message
    // of the start-up is shown before the window is. From then on every exchange with
    // `line` runs on the window's line thread.
    explicit TForm1(SerialLine &line, QWidget *parent = nullptr);

    // Start-up and handlers. Every event reaches its handler through ui::guard.
    void FormCreate();
    void RadioGroup1Click();
    void StartClick();
    void StoppClick();
    void SingelClick();
    void Timer1Timer();
    void ZKanalClick();
    void EKanalClick();
    void AKanalClick();
    void BKanalClick();
    void ExterntriggerClick();
    void SteigendeFlankeClick();
    void FalledeFlankeClick();
    void NLinAPlusClick();
    void NLinAMinusClick();
    void NLinBPlusClick();
    void NLinBMinusClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void RadioButton9Click();
    void RadioButton10Click();
    void RadioButton11Click();
    void RadioButton12Click();
    void ScrollBar1Change();

    // Display (TForm1Display.cpp).
    void GrueneLinien(int spacing);
    void PlotA(int p);
    void PlotB(int p);

    const tarnel::CaptureSettings &settings() const { return m_settings; }
    const tarnel::Record &record() const { return m_record; }
    // Index of the marked item of RadioGroup1: 0 "Com1", 1 "Com2".
    int comItemIndex() const { return m_session->comItem(); }
    QString statusText() const;
    // Save, open, picture, measurements and cursors.
    ui::RecordActions &recordActions() const { return m_session->recordActions(); }
    // The thread that runs the exchanges; tests wait for it to fall idle.
    const ui::LineThread &lineThread() const { return m_session->lineThread(); }
    // A capture has been posted and has not ended yet.
    bool capturing() const { return m_session->capturing(); }

    // Controls.
    ui::PaintBox *PaintBox1;
    QScrollBar *ScrollBar1;
    QLabel *Label5;
    QPushButton *Start;
    QPushButton *Stopp;
    QPushButton *ZKanal;
    QPushButton *EKanal;
    QPushButton *Singel;
    std::array<QRadioButton *, 12> RadioButtons;   // RadioButtons[i] is RadioButton(i + 1)
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QGroupBox *RadioGroup1;
    std::array<QRadioButton *, 2> RadioGroup1Items;   // "Com1", "Com2"
    QPushButton *AKanal;
    QPushButton *BKanal;
    QPushButton *Externtrigger;
    QToolButton *SteigendeFlanke;
    QToolButton *FalledeFlanke;
    QLineEdit *TriggerWert;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QPushButton *NLinAPlus;
    QPushButton *NLinAMinus;
    QPushButton *NLinBPlus;
    QPushButton *NLinBMinus;
    QTimer *Timer1;

    // Pens of the traces and the start of the visible window of samples.
    QColor FarbeA;
    QColor FarbeB;
    int Fensteranfang = 0;

private:
    void buildControls();
    void connectHandlers();
    void configureScrollBar();
    void chooseTimebase(int index);
    void chooseSource(std::uint8_t source, QPushButton *chosen);
    void chooseEdge(std::uint8_t flanke);
    // SteigendeFlanke shows while the edge is rising, FalledeFlanke while it is falling.
    ui::ControlPair edgeButtons() const;

    // The window's part in the capture cycle (TForm1Records.cpp): the capture with the
    // settings now chosen, and a captured or opened record reaching the controls.
    // What the window shows of a record, for the record actions.
    ui::ScopeView scopeView();
    ui::CaptureJob prepareCapture() override;
    void captured(const record::Record &record) override;
    void opened(const record::Record &record) override;
    void draw(const record::Record &shown) override;

    tarnel::CaptureSettings m_settings;
    tarnel::Record m_record;
    QLabel *m_statusLine;
    std::unique_ptr<ui::ScopeSession> m_session;
};

} // namespace tarnel
