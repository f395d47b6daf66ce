/*
 * Builds the panel's fixed-size window from the twips table, connects its controls to the session
 * and paints what the session reports. Control runs both ways: clicks, scroll bar moves and timer
 * ticks go through guarded handlers into m_session, and the session calls back through the
 * PanelView overrides to read the option buttons and output boxes and to show readings, state and
 * logging. The constructor has to finish the controls, the history callback and the log action
 * before it runs VAROLoad, since those overrides use them without checks.
 */
#include "pendra/window/VaroWindow.h"

#include "pendra/core/NumberText.h"
#include "pendra/core/VaroOperations.h"
#include "pendra/display/PictureBox.h"
#include "pendra/window/HistoryTool.h"
#include "portui/PortChoices.h"
#include "portui/PortsDialog.h"
#include "record/Record.h"
#include "widgets/FileDialog.h"
#include "widgets/Guard.h"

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

#include <filesystem>

namespace pendra {
namespace {

// The ellipsis in kLogToFile lies outside Latin-1, so these texts have to go through
// QString::fromUtf8, unlike the plain captions elsewhere that use fromLatin1.
struct Texts {
    static constexpr const char *kLogToFile = "Log to file…";
    static constexpr const char *kStopLogging = "Stop logging";
};

// Takes fractional points because the layout's sizes are 8.25 and 13.5; setPointSize takes an int
// and would cut them.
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
    // Numbers 1 and 16 give "Check1" and 2 to 15 give "Check2", so a caption does not identify its
    // box; the object name set in buildCheckRow does.
    return QStringLiteral("Check%1").arg(number == 1 || number == 16 ? 1 : 2);
}

} // namespace

// m_session receives this window as its view while the control pointers are still unset, so the
// view's overrides may not be called until the build steps below have run.
VARO::VARO(SerialLine &line, QWidget *parent)
    : QWidget(parent), m_session(*this, *this, line)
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

    // Timer1 is borrowed from the session, which holds the timer; the window just listens to it.
    Timer1 = &m_session.timer();
    connect(Timer1, &QTimer::timeout, this, ui::guard(this, &VARO::Timer1Timer));

    // The tools live in the context menu, so that no control of the panel moves.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Must be set before the first historyGrew, which calls it unchecked. A build without the
    // chart supplies an empty lambda, so the call is valid there too.
    m_historyPolled = addHistoryTool(*this, m_session.history());
    m_logAction = new QAction(QString::fromUtf8(Texts::kLogToFile), this);
    m_logAction->setObjectName(QStringLiteral("log"));
    m_logAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_logAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_logAction, &QAction::triggered, this, ui::guard(this, &VARO::toggleLogging));
    addAction(m_logAction);
    ui::addPortsAction(*this, portadvice::Language::English,
                       [this](const std::vector<int> &changed) { m_session.portsChanged(changed); });

    // Comes last because opening the port may call back into the option buttons, tooltips and log
    // action made above.
    ui::guarded([this] { VAROLoad(); });
}

// Scales horizontal and vertical measures by their own DPI. At 96 DPI, 15 twips make a pixel, so
// Frame1's left of 120 becomes 8 and its width of 6495 becomes 433.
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
    // Row n joins entry n of the layout table, m_pictures and m_analogTexts; showReadings relies
    // on the same index to match bar, text and input.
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
    // A child of the window and not of Frame1, so its place counts from the window's corner. It is
    // created after Frame1 because later siblings are stacked on top; made earlier, it would be
    // hidden behind the frame.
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
        // Starts with the text for 0, matching the scroll bar's starting value, since no
        // valueChanged arrives to fill it in.
        texts[row] = new QLineEdit(text(aoutVoltText(0)), Frame2);
        texts[row]->setFont(textFont);
        place(texts[row], layout.text);
    }
    HScroll1 = scrollBars[0];
    HScroll2 = scrollBars[1];
    Text6 = texts[0];
    Text7 = texts[1];
    // Connected after ranges and members are set, so building the controls writes nothing to the
    // board and the handlers find valid pointers.
    connect(HScroll1, &QScrollBar::valueChanged, this, ui::guard(this, &VARO::HScroll1Change));
    connect(HScroll2, &QScrollBar::valueChanged, this, ui::guard(this, &VARO::HScroll2Change));

    place(new QLabel(QStringLiteral("Dout"), Frame2), VaroLayout::kDoutLabel);
    m_outputBoxes = buildCheckRow(Frame2, 1, VaroLayout::kOutputCheckLeft, VaroLayout::kOutputCheckTop);
    Text8 = new QLineEdit(text(NumberText(0)), Frame2);
    Text8->setFont(textFont);
    place(Text8, VaroLayout::kText8);
}

// The array index is the bit, while the name counts on from firstNumber. For the inputs,
// firstNumber 9 and bit 7 give "Check16" at left 840, the leftmost box of its row.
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
    m_session.openAtStart();
}

void VARO::VAROUnload()
{
    m_session.close();
}

// Closes the session inside the guard, then accepts the event as a separate step outside it.
void VARO::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] { VAROUnload(); });
    event->accept();
}

// The button is already checked when `clicked` arrives, so selectedCom gives the new port if the
// session asks during the move.
void VARO::Option1Click()
{
    m_session.moveTo(Com::Com1);
}

void VARO::Option2Click()
{
    m_session.moveTo(Com::Com2);
}

void VARO::HScroll1Change()
{
    showAnalogOutput(HScroll1, Text6, VaroCommand::kWriteAoutA);
}

void VARO::HScroll2Change()
{
    showAnalogOutput(HScroll2, Text7, VaroCommand::kWriteAoutB);
}

// Shared by both scroll bars; `command` selects the analog output. It runs for each value change,
// so dragging the slider passes many values to the session. The text shows the value requested,
// not one read back from the board.
void VARO::showAnalogOutput(QScrollBar *scrollBar, QLineEdit *textBox, int command)
{
    const int value = scrollBar->value();
    textBox->setText(text(aoutVoltText(value)));
    m_session.writeAnalogOutput(command, value);
}

void VARO::Timer1Timer()
{
    m_session.tick();
}

// The session's logging state decides the direction, not the action's caption, which changes
// through showLogging. Cancelling the file dialog leaves logging off.
void VARO::toggleLogging()
{
    if (m_session.logging()) {
        m_session.stopLog();
        return;
    }
    const auto chosen = ui::chooseFile(
        this, {ui::FileDialogMode::Save, QStringLiteral("Log to file"),
               QStringLiteral("pendra-%1.csv").arg(QString::fromStdString(record::fileStamp(record::now()))),
               QStringLiteral("CSV files (*.csv);;All files (*)"), QString(), false});
    // The path is built from UTF-16 so that file names with non-ASCII letters do not depend on the
    // system's narrow encoding.
    if (chosen)
        m_session.startLog(std::filesystem::path(chosen->toStdU16String()));
}

// The button group is exclusive and Option1 starts checked, so an unchecked Option1 means COM2.
Com VARO::selectedCom() const
{
    return Option1->isChecked() ? Com::Com1 : Com::Com2;
}

// Reads the boxes at the moment of the call. With Check1 and Check3 ticked, elements 0 and 2 are
// true.
int VARO::outputByte() const
{
    std::array<bool, 8> outputs{};
    for (int bit = 0; bit < 8; ++bit)
        outputs[bit] = m_outputBoxes[bit]->isChecked();
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    return pendra::outputByte(outputs);
}

// setChecked does not emit `clicked`, so showing a port chosen by the session does not start
// another moveTo.
void VARO::showCom(Com com)
{
    (com == Com::Com1 ? Option1 : Option2)->setChecked(true);
    showComDevices();
}

void VARO::historyGrew(Timestamp time)
{
    m_historyPolled(time);
}

void VARO::showLogging(bool logging)
{
    m_logAction->setText(QString::fromUtf8(logging ? Texts::kStopLogging : Texts::kLogToFile));
}

void VARO::showState(const PanelState &state)
{
    setWindowTitle(QString::fromStdString(panelCaption(state)));
    showComDevices();
}

// Looks the devices up again on each call, so a changed mapping appears with the next showState or
// showCom.
void VARO::showComDevices()
{
    Option1->setToolTip(ui::comDeviceText(int(Com::Com1), portadvice::Language::English));
    Option2->setToolTip(ui::comDeviceText(int(Com::Com2), portadvice::Language::English));
}

// Shows one poll: the output value in Text8, then the inputs converted together by inputsShown.
// The input boxes are set from the reading, so a user's click on one lasts until the next poll
// shown.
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
