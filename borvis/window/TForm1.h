// The main window of Borvis: the drawing area, the capture buttons, the timebase row, the
// trigger source, edge and level, the zero-line offsets and the port choice. Handlers
// gather the settings from the controls, make one core call and show the result; every
// handler runs inside ui::guard, so an error ends it and shows the error box.
#pragma once

#include "Capture.h"
#include "CaptureProgress.h"
#include "ComChoice.h"
#include "Record.h"
#include "LineThread.h"
#include "Settings.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <optional>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class SerialLine;

namespace ui {
class PaintBox;
class RecordActions;
}

namespace borvis {

class TForm1 : public QWidget {
public:
    static constexpr int kTimerIntervalMs = 500;
    // Set once "50ms/Teil" is chosen; the capture then takes up to 1.5 s of recording.
    static constexpr int kSlowTimerIntervalMs = 1000;

    // Builds the controls and runs FormCreate, which opens the port. From then on every
    // exchange with `line` runs on the window's line thread.
    explicit TForm1(SerialLine &line, QWidget *parent = nullptr);

    void FormCreate();
    void RadioGroup1Click();
    void startClick();
    void StoppClick();
    void Button9Click();
    void Timer1Timer();
    void Button7Click();
    void Button8Click();
    void Button10Click();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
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

    // The display: the graticule; clear, graticule, trace A and marker; trace B on top.
    void GrueneLinien();
    void PlotA();
    void PlotB();

    // Save, open, picture, measurements and cursors (TForm1Records.cpp).
    ui::RecordActions &recordActions() const { return *m_recordActions; }
    // The thread that runs the exchanges; tests wait for it to fall idle.
    const ui::LineThread &lineThread() const { return m_lineThread; }
    // A capture has been posted and has not ended yet.
    bool capturing() const { return m_capturing; }

private:
    void buildControls();
    void connectHandlers();
    // Steuerbyte and Anforderung with the settings and level now chosen, here, so that a
    // bad level fails before anything is posted; then Aufnahme on the line thread.
    void runCapture();
    // Stores the record whole, then the head byte, the reply status and both traces.
    // `settings` and `level` are those the capture was made with.
    void captureEnded(const CaptureSettings &settings, std::int32_t level, const Record &record,
                      const AufnahmeResult &result, const ui::LineState &line);
    // A single shot asked for while a capture ran follows it.
    void followUp();
    // Gives up the capture under way, if any: nothing of it is stored, drawn or shown.
    // True when there was one.
    bool abandonCapture();
    void chooseTimebase(int index);
    void chooseTriggerSource(QPushButton *chosen, std::uint8_t source);

    // TForm1Records.cpp: the record actions, the shown record they save and measure, and
    // showing a record opened from a file.
    void setUpRecords();
    void recordCaptured(const borvis::CaptureSettings &settings, std::int32_t level,
                        const borvis::AufnahmeResult &result);
    void openRecord(const record::Record &opened);

    borvis::CaptureSettings m_settings;
    borvis::Record m_record;
    QColor FarbeA;
    QColor FarbeB;
    ui::LineThread m_lineThread;
    ui::ComChoice m_comChoice;   // RadioGroup1's marked item and the pick's fallback chain
    std::unique_ptr<ui::CaptureProgress> m_progress;
    ui::LineThread::JobId m_captureJob = 0;
    bool m_capturing = false;
    bool m_singleShotDue = false;   // singel shot clicked while a capture ran

    ui::PaintBox *PaintBox1 = nullptr;
    QLabel *Label12 = nullptr;
    std::array<QRadioButton *, 10> m_timebaseButtons{};
    QPushButton *start = nullptr;
    QPushButton *Stopp = nullptr;
    QPushButton *Button9 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *m_comItems = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button10 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    std::array<QPushButton *, 6> m_stepButtons{};   // Button1..Button6
    QTimer *Timer1 = nullptr;
    QLabel *m_statusLine = nullptr;
    ui::RecordActions *m_recordActions = nullptr;
    std::optional<record::Record> m_shown;   // the captured or opened record on the screen
};

} // namespace borvis
