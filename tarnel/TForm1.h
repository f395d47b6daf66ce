// The main window of the scope: the controls, the capture handlers and the trace display.
// Controls and handlers carry the names the window has always had; handlers gather
// settings, make one core call and show the result.
#pragma once

#include "Capture.h"
#include "CaptureProgress.h"
#include "ComChoice.h"
#include "Record.h"
#include "LineThread.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <optional>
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

class TForm1 : public QWidget {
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
    int comItemIndex() const { return m_comChoice.markedItem(); }
    QString statusText() const;
    // Save, open, picture, measurements and cursors (TForm1Records.cpp).
    ui::RecordActions &recordActions() const { return *m_recordActions; }
    // The thread that runs the exchanges; tests wait for it to fall idle.
    const ui::LineThread &lineThread() const { return m_lineThread; }
    // A capture has been posted and has not ended yet.
    bool capturing() const { return m_capturing; }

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

    // Posts a capture with the settings as they stand now.
    void startCapture();
    // Gives up the capture under way, if any: nothing of it is stored, drawn or shown.
    // True when there was one.
    bool abandonCapture();
    // Stores the record whole, follows up a single shot asked for meanwhile, draws, and
    // switches the cycle's timer on again when it runs.
    void captureEnded(const CaptureSettings &settings, const Record &record,
                      const CaptureResult &result, const ui::LineState &line);
    // A capture has ended or was abandoned: a single shot asked for meanwhile follows,
    // and a running cycle goes on.
    void followUp();
    void chooseTimebase(int index);
    void chooseSource(std::uint8_t source, QPushButton *chosen);

    // TForm1Records.cpp: the record actions, the shown record they save and measure, and
    // showing a record opened from a file.
    void setUpRecords();
    // `settings` are those the capture was made with.
    void recordCaptured(const tarnel::CaptureSettings &settings, const tarnel::CaptureResult &result);
    void openRecord(const record::Record &opened);

    tarnel::CaptureSettings m_settings;
    tarnel::Record m_record;
    ui::LineThread m_lineThread;
    ui::ComChoice m_comChoice;
    QLabel *m_statusLine;
    ui::RecordActions *m_recordActions = nullptr;
    std::optional<record::Record> m_shown;   // the captured or opened record on the screen
    std::unique_ptr<ui::CaptureProgress> m_progress;
    ui::LineThread::JobId m_captureJob = 0;
    bool m_capturing = false;
    bool m_singleShotDue = false;   // Single shot clicked while a capture ran
};

} // namespace tarnel
