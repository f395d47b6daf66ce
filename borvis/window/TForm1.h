// The main window of Borvis: the drawing area, the capture buttons, the timebase row, the
// trigger source, edge and level, the zero-line offsets and the port choice. Handlers
// gather the settings from the controls, make one core call and show the result; every
// handler runs inside ui::guard, so an error ends it and shows the error box.
#pragma once

#include "borvis/core/Board.h"
#include "borvis/core/Capture.h"
#include "borvis/core/Settings.h"
#include "scopewindow/ScopeSession.h"
#include "widgets/ControlPair.h"

#include <QColor>
#include <QWidget>

#include <array>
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

class TForm1 : public QWidget, private ui::ScopeWindow {
public:
    static constexpr int kTimerIntervalMs = kBoard.cycle.intervalMs;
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

    // Save, open, picture, measurements and cursors.
    ui::RecordActions &recordActions() const { return m_session->recordActions(); }
    // The thread that runs the exchanges; tests wait for it to fall idle.
    const ui::LineThread &lineThread() const { return m_session->lineThread(); }
    // A capture has been posted and has not ended yet.
    bool capturing() const { return m_session->capturing(); }

private:
    void buildControls();
    void connectHandlers();
    void chooseTimebase(int index);
    void chooseTriggerSource(QPushButton *chosen, std::uint8_t source);
    void chooseEdge(std::uint8_t flanke);
    // SpeedButton1 (the rising arrow) shows while the edge is rising, SpeedButton3 while it
    // is falling.
    ui::ControlPair edgeButtons() const;

    // The window's part in the capture cycle (TForm1Records.cpp): what it shows of a
    // record, the capture with the settings and level now chosen, and a captured or
    // opened record reaching the controls.
    ui::ScopeView scopeView() const;
    ui::CaptureJob prepareCapture() override;
    void captured(const record::Record &record) override;
    void opened(const record::Record &record) override;
    void draw(const record::Record &shown) override;

    borvis::CaptureSettings m_settings;
    borvis::Record m_record;
    QColor FarbeA;
    QColor FarbeB;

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
    std::unique_ptr<ui::ScopeSession> m_session;
};

} // namespace borvis
