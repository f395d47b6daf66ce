#include "VaroWindow.h"

#include "FileDialog.h"
#include "FileProblemText.h"
#include "Guard.h"
#include "HistoryTool.h"
#include "LogFileName.h"
#include "Messages.h"
#include "ModeString.h"
#include "NumberText.h"
#include "PictureBox.h"
#include "PortChoices.h"
#include "PortFailure.h"
#include "PortsDialog.h"
#include "ReadingsLog.h"
#include "Record.h"
#include "SerialLine.h"
#include "VaroOperations.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace pendra {
namespace {

struct Texts {
    static constexpr const char *kComError = "COM Error";
    static constexpr const char *kCom1Error = "COM1 Error";
    static constexpr const char *kCom2Error = "COM2 Error";
    static constexpr const char *kLogToFile = "Log to file…";
    static constexpr const char *kStopLogging = "Stop logging";
};

// A poll as the line thread took it, with what became of its log row, or the error that
// ended it.
struct TakenPoll {
    Timestamp time;
    PollReadings readings;
    std::optional<std::string> logStop;
    std::exception_ptr failure;
};

// Sets `open` while `show` shows its box.
template <typename Show>
void showFlagged(bool &open, Show show)
{
    open = true;
    struct Closed {
        bool &open;
        ~Closed() { open = false; }
    } closed{open};
    show();
}

QFont boldFont(double points)
{
    QFont font(QString::fromLatin1(VaroLayout::kFontFamily));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

// Shows a polled value. Setting the same text again would drop what the user selected in
// the field, on every poll: only a changed value is set.
void showPolled(QLineEdit &field, const std::string &value)
{
    const QString shown = text(value);
    if (field.text() != shown)
        field.setText(shown);
}

// The stored captions of the check boxes; the boxes are too small for them to show.
QString checkCaption(int number)
{
    return QStringLiteral("Check%1").arg(number == 1 || number == 16 ? 1 : 2);
}

} // namespace

VARO::VARO(SerialLine &line, QWidget *parent)
    : QWidget(parent), m_lineThread(line)
{
    setObjectName(QStringLiteral("VARO"));
    setWindowTitle(QString::fromLatin1(kPanelCaption));
    setFont(boldFont(VaroLayout::kWindowFontPoints));
    setFixedSize(twipsToPixels(VaroLayout::kClientWidth, logicalDpiX()),
                 twipsToPixels(VaroLayout::kClientHeight, logicalDpiY()));

    buildInputs();
    buildOutputs();

    auto *options = new QButtonGroup(this);
    Option1 = ui::makeOption(*options, 1, this, VaroLayout::kOption1.name, "COM1",
                             pixels(VaroLayout::kOption1.rect));
    Option1->setChecked(true);
    Option2 = ui::makeOption(*options, 2, this, VaroLayout::kOption2.name, "COM2",
                             pixels(VaroLayout::kOption2.rect));
    // `clicked` also comes for the option already selected: a second click retries.
    connect(Option1, &QRadioButton::clicked, this, ui::guard(this, &VARO::Option1Click));
    connect(Option2, &QRadioButton::clicked, this, ui::guard(this, &VARO::Option2Click));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, ui::guard(this, &VARO::Timer1Timer));
    Timer1->start(PanelConstants::kStartIntervalMs);

    // The tools live in the context menu, so that no control of the panel moves.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_historyPolled = addHistoryTool(*this, m_history);
    m_logAction = new QAction(QString::fromUtf8(Texts::kLogToFile), this);
    m_logAction->setObjectName(QStringLiteral("log"));
    m_logAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_logAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_logAction, &QAction::triggered, this, ui::guard(this, &VARO::toggleLogging));
    addAction(m_logAction);
    ui::addPortsAction(*this, portadvice::Language::English, [this](const std::vector<int> &changed) {
        const Com com = selectedCom();
        if (std::find(changed.begin(), changed.end(), int(com)) != changed.end())
            moveTo(com, com == Com::Com1 ? Texts::kCom1Error : Texts::kCom2Error);
        else
            showCaption();
    });

    ui::guarded([this] { VAROLoad(); });
}

ui::Place VARO::pixels(const TwipsRect &where) const
{
    const double dpiX = logicalDpiX(), dpiY = logicalDpiY();
    return {twipsToPixels(where.left, dpiX), twipsToPixels(where.top, dpiY),
            twipsToPixels(where.width, dpiX), twipsToPixels(where.height, dpiY)};
}

void VARO::place(QWidget *control, const NamedRect &where) const
{
    ui::place(control, where.name, pixels(where.rect));
}

void VARO::buildInputs()
{
    const QFont textFont = boldFont(VaroLayout::kTextFontPoints);
    Frame1 = new QGroupBox(QStringLiteral("Inputs"), this);
    place(Frame1, VaroLayout::kFrame1);
    for (std::size_t row = 0; row < m_pictures.size(); ++row) {
        const AnalogInputRow &layout = VaroLayout::kAnalogInputs[row];
        place(new QLabel(QString::fromLatin1(layout.caption), Frame1), layout.label);
        m_pictures[row] = new PictureBox(QString::fromLatin1(layout.shapeName),
                                         VaroLayout::kBarHeight, VaroLayout::kBarStartWidth, Frame1);
        place(m_pictures[row], layout.picture);
        m_analogTexts[row] = new QLineEdit(Frame1);
        m_analogTexts[row]->setFont(textFont);
        place(m_analogTexts[row], layout.text);
    }
    place(new QLabel(QStringLiteral("Din"), Frame1), VaroLayout::kDinLabel);
    m_inputBoxes = buildCheckRow(Frame1, 9, VaroLayout::kInputCheckLeft, VaroLayout::kInputCheckTop);
    Text5 = new QLineEdit(this);
    Text5->setFont(textFont);
    place(Text5, VaroLayout::kText5);
}

void VARO::buildOutputs()
{
    const QFont textFont = boldFont(VaroLayout::kTextFontPoints);
    Frame2 = new QGroupBox(QStringLiteral("Outputs"), this);
    place(Frame2, VaroLayout::kFrame2);
    std::array<QScrollBar *, 2> scrollBars{};
    std::array<QLineEdit *, 2> texts{};
    for (std::size_t row = 0; row < scrollBars.size(); ++row) {
        const AnalogOutputRow &layout = VaroLayout::kAnalogOutputs[row];
        place(new QLabel(QString::fromLatin1(layout.caption), Frame2), layout.label);
        scrollBars[row] = new QScrollBar(Qt::Horizontal, Frame2);
        scrollBars[row]->setRange(0, VaroLayout::kScrollMax);
        scrollBars[row]->setSingleStep(VaroLayout::kScrollSmallStep);
        scrollBars[row]->setPageStep(VaroLayout::kScrollLargeStep);
        place(scrollBars[row], layout.scrollBar);
        texts[row] = new QLineEdit(text(aoutVoltText(0)), Frame2);
        texts[row]->setFont(textFont);
        place(texts[row], layout.text);
    }
    HScroll1 = scrollBars[0];
    HScroll2 = scrollBars[1];
    Text6 = texts[0];
    Text7 = texts[1];
    connect(HScroll1, &QScrollBar::valueChanged, this, ui::guard(this, &VARO::HScroll1Change));
    connect(HScroll2, &QScrollBar::valueChanged, this, ui::guard(this, &VARO::HScroll2Change));

    place(new QLabel(QStringLiteral("Dout"), Frame2), VaroLayout::kDoutLabel);
    m_outputBoxes = buildCheckRow(Frame2, 1, VaroLayout::kOutputCheckLeft, VaroLayout::kOutputCheckTop);
    Text8 = new QLineEdit(text(NumberText(0)), Frame2);
    Text8->setFont(textFont);
    place(Text8, VaroLayout::kText8);
}

std::array<QCheckBox *, 8> VARO::buildCheckRow(QWidget *frame, int firstNumber,
                                               const std::array<int, 8> &leftByBit, int top)
{
    std::array<QCheckBox *, 8> boxes{};
    for (int bit = 0; bit < 8; ++bit) {
        const int number = firstNumber + bit;
        const QByteArray name = "Check" + QByteArray::number(number);
        boxes[bit] = ui::place(new QCheckBox(checkCaption(number), frame), name.constData(),
                               pixels({leftByBit[bit], top, VaroLayout::kCheckSize, VaroLayout::kCheckSize}));
    }
    return boxes;
}

void VARO::VAROLoad()
{
    // The window is not shown yet, so it may wait for the line thread here.
    const StartOutcome outcome = m_lineThread.runNow([](SerialLine &line) { return openAtStart(line); });
    // The mark only shows which port the start opened; it starts no port switch.
    (outcome.selected == Com::Com1 ? Option1 : Option2)->setChecked(true);
    showComDevices();
    m_line.portOpen = outcome.opened;
    if (!outcome.opened)
        showFlagged(m_portMessageOpen, [&outcome] {
            ui::showPortFailure(Texts::kComError, outcome.failures, portadvice::Language::English);
        });
    Timer1->setInterval(PanelConstants::kPollIntervalMs);
}

void VARO::VAROUnload()
{
    // A poll under way is given up, what is queued is dropped, and the port closes before
    // the window goes: the wait is at most one short slice of the line's.
    m_lineThread.abandonAll();
    m_polling = false;
    m_log.reset();
    m_lineThread.runNow([](SerialLine &line) { line.CLOSECOM(); });
    // The window is gone: no more polls of a closed port.
    Timer1->stop();
}

void VARO::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] { VAROUnload(); });
    event->accept();
}

void VARO::Option1Click()
{
    moveTo(Com::Com1, Texts::kCom1Error);
}

void VARO::Option2Click()
{
    moveTo(Com::Com2, Texts::kCom2Error);
}

void VARO::moveTo(Com com, const char *errorText)
{
    // Readings of the port being left are not shown any more.
    if (m_polling) {
        m_lineThread.abandon(m_pollJob);
        m_polling = false;
    }
    m_reply = ReplyState::NotYet;
    m_lineThread.post([com](SerialLine &line) { return movePort(line, com); },
                      [this, errorText](bool opened, const ui::LineState &line) {
                          showLineState(line);
                          if (!opened)
                              showFlagged(m_portMessageOpen, [&] {
                                  ui::showPortFailure(errorText, {line.lastOpenFailure},
                                                      portadvice::Language::English);
                              });
                      });
}

void VARO::HScroll1Change()
{
    showAnalogOutput(HScroll1, Text6, VaroCommand::kWriteAoutA);
}

void VARO::HScroll2Change()
{
    showAnalogOutput(HScroll2, Text7, VaroCommand::kWriteAoutB);
}

void VARO::showAnalogOutput(QScrollBar *scrollBar, QLineEdit *textBox, int command)
{
    const int value = scrollBar->value();
    textBox->setText(text(aoutVoltText(value)));
    m_lineThread.post([command, value](SerialLine &line) { WriteAout(line, command, value); },
                      [](const ui::LineState &) {});
}

void VARO::Timer1Timer()
{
    // Boxes of the tools, errors included, stop no poll: the history and the log go on
    // while they wait to be read. A tick while the panel's port message is open waits for
    // it to close (the port is closed then); one that meets a poll still under way (a
    // board that does not answer) starts none.
    if (m_portMessageOpen || m_polling)
        return;
    std::array<bool, 8> outputs{};
    for (int bit = 0; bit < 8; ++bit)
        outputs[bit] = m_outputBoxes[bit]->isChecked();
    const int outputValue = outputByte(outputs);
    m_polling = true;
    // The row is written on the line thread, so that the window never waits for the disk.
    m_pollJob = m_lineThread.post(
        [outputValue, log = m_log](framing::FramedLine &line) {
            TakenPoll taken{record::now(), {}, std::nullopt, nullptr};
            try {
                taken.readings = pollBoard(line, outputValue);
                if (log)
                    taken.logStop = log->add(taken.time, taken.readings);
            } catch (...) {
                // Delivered as a failed poll, so that the cycle goes on after it.
                taken.failure = std::current_exception();
            }
            return taken;
        },
        [this, outputValue, log = m_log](const TakenPoll &taken, const ui::LineState &line) {
            m_polling = false;
            m_reply = replyState(taken.readings);
            showLineState(line);
            showReadings(outputValue, taken.readings);
            recordPoll(taken.time, taken.readings, log, taken.logStop);
            reportPollFailure(taken.failure);
        });
}

void VARO::reportPollFailure(const std::exception_ptr &failure)
{
    // The first of a run of failing polls shows its error; the ones after it would only
    // bring the same box back with every tick, so they show none until a poll succeeds.
    const bool repeated = m_lastPollFailed;
    m_lastPollFailed = bool(failure);
    if (failure && !repeated)
        std::rethrow_exception(failure);
}

void VARO::recordPoll(Timestamp time, const PollReadings &readings, const std::shared_ptr<ReadingsLog> &log,
                      const std::optional<std::string> &logStop)
{
    m_history.add(time, readings);
    m_historyPolled(time);
    // Only the log that stopped ends, and it says so once.
    if (!logStop || !log || log != m_log)
        return;
    stopLogging();
    ui::showMessage(QStringLiteral("Logging stopped: %1").arg(QString::fromStdString(*logStop)));
}

void VARO::toggleLogging()
{
    if (m_log) {
        stopLogging();
        return;
    }
    const auto chosen = ui::chooseFile(
        this, {ui::FileDialogMode::Save, QStringLiteral("Log to file"),
               QStringLiteral("pendra-%1.csv").arg(QString::fromStdString(record::fileStamp(record::now()))),
               QStringLiteral("CSV files (*.csv);;All files (*)"), QString(), false});
    if (!chosen)
        return;
    // The dialog adds no suffix: one that exists, a device say, is taken as named.
    const std::filesystem::path path = logFilePath(std::filesystem::path(chosen->toStdU16String()));
    try {
        m_log = std::make_shared<ReadingsLog>(path);
    } catch (const files::FileError &error) {
        throw std::runtime_error(QStringLiteral("Cannot log to %1: %2")
                                     .arg(QString::fromStdU16String(path.u16string()),
                                          QString::fromStdString(fileProblemText(error)))
                                     .toStdString());
    }
    m_logAction->setText(QString::fromUtf8(Texts::kStopLogging));
    showCaption();
}

void VARO::stopLogging()
{
    // A poll under way still holds the log and writes its row; the file closes after it.
    m_log.reset();
    m_logAction->setText(QString::fromUtf8(Texts::kLogToFile));
    showCaption();
}

std::string VARO::logFile() const
{
    return m_log ? m_log->pathText() : std::string();
}

Com VARO::selectedCom() const
{
    return Option1->isChecked() ? Com::Com1 : Com::Com2;
}

void VARO::showLineState(const ui::LineState &line)
{
    m_line = line;
    showCaption();
}

void VARO::showCaption()
{
    const PanelState state{m_line.portOpen, devicePathForPort(int(selectedCom())), m_line.lostDevice, m_reply,
                           logFile()};
    setWindowTitle(QString::fromStdString(panelCaption(state)));
    showComDevices();
}

void VARO::showComDevices()
{
    Option1->setToolTip(ui::comDeviceText(int(Com::Com1), portadvice::Language::English));
    Option2->setToolTip(ui::comDeviceText(int(Com::Com2), portadvice::Language::English));
}

void VARO::showReadings(int outputValue, const PollReadings &readings)
{
    showPolled(*Text8, NumberText(outputValue));
    const InputsShown shown = inputsShown(readings);
    for (std::size_t row = 0; row < m_pictures.size(); ++row) {
        m_pictures[row]->setShapeWidthTwips(shown.barWidthsTwips[row]);
        showPolled(*m_analogTexts[row], shown.voltTexts[row]);
    }
    showPolled(*Text5, shown.dinText);
    for (int bit = 0; bit < 8; ++bit)
        m_inputBoxes[bit]->setChecked(shown.dinBits[bit]);
}

} // namespace pendra
