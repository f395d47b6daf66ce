// Builds the main window's controls at their places and wires each event to its handler.
#include "TForm1.h"

#include "ArrowIcon.h"
#include "Board.h"
#include "Guard.h"
#include "Layout.h"
#include "PaintBox.h"
#include "RecordActions.h"
#include "TraceGeometry.h"
#include "WindowFrame.h"
#include "WrapButton.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace tarnel::layout;

namespace {

// Sizes are given in pixels, not points, so the text does not grow with the screen's DPI and keeps
// its proportion to the fixed geometry that place sets.
QFont makeFont(const char *family, int pixelSize, bool bold = false)
{
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Hands back the same pointer with its own type, so a control can be created, placed and stored in
// one expression. The coordinates count from the parent's corner, which matters for the Com items:
// they sit inside RadioGroup1, not directly in the window.
template <typename Control>
Control *place(Control *control, const Place &where, const char *name)
{
    control->setGeometry(where.left, where.top, where.width, where.height);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Without the explicit alignment a QLabel centres its text vertically; here it starts at the top
// left of its place. The text is read as UTF-8, while the other helpers read Latin-1.
QLabel *makeLabel(QWidget *parent, const char *text, const Place &where, const char *name,
                  const QFont &font, bool wrap)
{
    auto *label = place(new QLabel(QString::fromUtf8(text), parent), where, name);
    label->setFont(font);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// No validator is attached, so the field accepts any typing; PlotA and PlotB parse the text only
// when they draw.
QLineEdit *makeEdit(QWidget *parent, const char *text, const Place &where, const char *name)
{
    auto *edit = place(new QLineEdit(QString::fromLatin1(text), parent), where, name);
    edit->setFont(makeFont(kDefaultFamily, kEditFontPx, true));
    return edit;
}

QPushButton *makeButton(QWidget *parent, const char *text, const Place &where, const char *name,
                        int fontPx)
{
    auto *button = place(new QPushButton(QString::fromLatin1(text), parent), where, name);
    button->setFont(makeFont(kDefaultFamily, fontPx, true));
    return button;
}

QPushButton *makeWrapButton(QWidget *parent, const char *text, const Place &where,
                            const char *name)
{
    auto *button = place(new ui::WrapButton(QString::fromLatin1(text), parent), where, name);
    button->setFont(makeFont(kDefaultFamily, kWrapButtonFontPx, true));
    return button;
}

// Both edge buttons get the same place, kFlanke, so one of them has to be hidden at any time. The
// click handlers keep to this by hiding one and showing the other.
QToolButton *makeEdgeButton(QWidget *parent, ui::ArrowDirection direction, const char *name)
{
    auto *button = place(new QToolButton(parent), kFlanke, name);
    button->setIcon(ui::arrowIcon(direction));
    button->setIconSize({ui::kArrowIconSize, ui::kArrowIconSize});
    return button;
}

} // namespace

namespace tarnel {

// The order of the steps matters. The controls must exist before their pointers are handed to the
// session, the session before Timer1 can be set, and Timer1 before connectHandlers and FormCreate
// use it.
TForm1::TForm1(SerialLine &line, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setFont(makeFont(kDefaultFamily, kDefaultFontPx));
    ui::placeWindow(*this, kWindowTopLeft, kWindowOuterSize);
    buildControls();
    // PaintBox1 and m_statusLine are copied as pointers here, so buildControls has to have run.
    // The lambda marks a Com item with setChecked, which emits no clicked and therefore does not
    // start RadioGroup1Click.
    ui::ScopeControls controls{PaintBox1, m_statusLine, scopeView(), 1,
                               [this](int item) { RadioGroup1Items[item]->setChecked(true); }};
    ui::ScopeWindow &scope = *this;
    m_session = std::make_unique<ui::ScopeSession>(*this, scope, line, tarnel::kBoard, std::move(controls));
    // The timer is the session's, not one created by the form, so this pointer is usable only as
    // long as m_session lives.
    Timer1 = &m_session->timer();
    // Done before connectHandlers, so setting range and value here does not yet reach
    // ScrollBar1Change and draws nothing.
    configureScrollBar();
    connectHandlers();
    FormCreate();
    // After ScrollBar1Change has drawn the new window of samples.
    connect(ScrollBar1, &QScrollBar::valueChanged, &recordActions(),
            [this] { recordActions().shownChanged(); });
}

// Creates and places the controls but connects nothing. Each gets a Qt parent that deletes it, so
// the members are plain pointers and must not be deleted by hand.
void TForm1::buildControls()
{
    // Before the first drawing the area shows the window's own background.
    PaintBox1 = place(new ui::PaintBox({kPaintBox1.width, kPaintBox1.height},
                                       palette().color(QPalette::Window), this),
                      kPaintBox1, "PaintBox1");
    ScrollBar1 = place(new QScrollBar(Qt::Horizontal, this), kScrollBar1, "ScrollBar1");

    // Start and Stopp share one place, and which of them is hidden is also the record of the
    // running state: SingelClick, captureEnded and followUp take a hidden Start to mean that the
    // cycle runs. isHidden() is still false for a child whose window has not been shown yet, so
    // the form begins stopped.
    Start = makeButton(this, "Start", kStartStopp, "Start", kLargeFontPx);
    Stopp = makeButton(this, "Stopp", kStartStopp, "Stopp", kLargeFontPx);
    Stopp->hide();
    // The visible button names the mode in force, and clicking it leaves that mode: ZKanalClick
    // sets ZweiKanal to 0. ZKanal is the one shown first, in line with the ZweiKanal = 1 that
    // FormCreate sets.
    ZKanal = makeWrapButton(this, "Zwei  Kanal", kZKanalEKanal, "ZKanal");
    EKanal = makeWrapButton(this, " Ein  Kanal", kZKanalEKanal, "EKanal");
    EKanal->hide();
    Singel = makeWrapButton(this, "Single shot", kSingel, "Singel");

    // Each set of option buttons is a group of its own: one button always checked, and a
    // click on the checked one leaves it so. Left to their parent, Qt would count the Com
    // items inside RadioGroup1 among the timebases.
    auto *timebaseGroup = new QButtonGroup(this);
    // The index ties together the button, its row in kTimebases, its place and its handler, while
    // the object names count from 1: index 0 is RadioButton1 and ends in chooseTimebase(0).
    for (int index = 0; index < int(RadioButtons.size()); ++index) {
        const QByteArray name = "RadioButton" + QByteArray::number(index + 1);
        RadioButtons[index] = place(
            new QRadioButton(QString::fromLatin1(tarnel::kTimebases[index].caption), this),
            timebaseButton(index), name.constData());
        RadioButtons[index]->setFont(makeFont(
            index < kArialTimebaseButtons ? kArial : kDefaultFamily, kTimebaseFontPx));
        RadioButtons[index]->setStyleSheet(
            QStringLiteral("QRadioButton { spacing: %1px; }").arg(kTimebaseCaptionGap));
        timebaseGroup->addButton(RadioButtons[index], index);
    }

    const QFont labelFont = makeFont(kArial, kLabelFontPx, true);
    // The spaces inside the captions are places where word wrap may break the line; "Trigger-
    // schwelle" is one word split for that purpose.
    Label1 = makeLabel(this, "   Trigger  Betriebsart", kLabel1, "Label1", labelFont, true);
    Label2 = makeLabel(this, "Trigger- schwelle", kLabel2, "Label2", labelFont, true);
    const QFont offsetLabelFont = makeFont(kDefaultFamily, kLabelFontPx);
    Label3 = makeLabel(this, "Nulllinie  A", kLabel3, "Label3", offsetLabelFont, false);
    Label4 = makeLabel(this, "Nulllinie  B", kLabel4, "Label4", offsetLabelFont, false);

    RadioGroup1 = place(new QGroupBox(QStringLiteral("Com"), this), kRadioGroup1, "RadioGroup1");
    auto *comGroup = new QButtonGroup(RadioGroup1);
    // The item's index is the port number used by the handlers: RadioGroup1Click reads item 0 as
    // kCom1 and otherwise takes kCom2, so the order of ui::kComPorts must match.
    for (int item = 0; item < int(RadioGroup1Items.size()); ++item) {
        const char *name = ui::kComPorts[item].item;
        RadioGroup1Items[item] =
            place(new QRadioButton(QString::fromLatin1(name), RadioGroup1), kComItems[item], name);
        comGroup->addButton(RadioGroup1Items[item], item);
    }

    // The large caption marks the chosen trigger source. These sizes are the ones chooseSource
    // later gives the chosen button and the other two, so A appears chosen from the start.
    AKanal = makeButton(this, "A", kAKanal, "AKanal", kLargeFontPx);
    BKanal = makeButton(this, "B", kBKanal, "BKanal", kSmallSourceFontPx);
    Externtrigger = makeButton(this, "Ext", kExterntrigger, "Externtrigger", kSmallSourceFontPx);
    // As with the channel buttons, the visible arrow is the edge in force: up first, matching the
    // kEdgeRising of FormCreate, and a click on it selects the falling edge.
    SteigendeFlanke = makeEdgeButton(this, ui::ArrowDirection::Up, "SteigendeFlanke");
    FalledeFlanke = makeEdgeButton(this, ui::ArrowDirection::Down, "FalledeFlanke");
    FalledeFlanke->hide();

    // These starting texts must be integers, since PlotA parses the threshold and Edit2 and PlotB
    // parses Edit3. The 128 stands until a capture delivers a threshold, an opened record brings
    // one or the user types another.
    TriggerWert = makeEdit(this, "128", kTriggerWert, "TriggerWert");
    Edit2 = makeEdit(this, "1", kEdit2, "Edit2");
    NLinAPlus = makeButton(this, "+", kNLinAPlus, "NLinAPlus", kLargeFontPx);
    NLinAMinus = makeButton(this, "-", kNLinAMinus, "NLinAMinus", kLargeFontPx);
    Edit3 = makeEdit(this, "1", kEdit3, "Edit3");
    NLinBPlus = makeButton(this, "+", kNLinBPlus, "NLinBPlus", kLargeFontPx);
    NLinBMinus = makeButton(this, "-", kNLinBMinus, "NLinBMinus", kLargeFontPx);

    // The marker overlaps the drawing area's first column, so it lies above it, opaque.
    Label5 = makeLabel(this, "T->", kLabel5, "Label5", makeFont(kMarkerFamily, kMarkerFontPx),
                       false);
    Label5->setAutoFillBackground(true);
    Label5->raise();

    m_statusLine = place(new QLabel(this), kStatusLine, "statusLine");
    m_statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusLine->setIndent(4);
}

// drawTrace reads up to sample start + 500, so the last position reaches index 1549 + 500 = 2049,
// which must not exceed kSamplesPerChannel - 1.
void TForm1::configureScrollBar()
{
    // Positions 0..1549 keep the last shown sample inside the record. A page of 500 sizes
    // the thumb to the window of samples; Qt moves a page per large step, so the large
    // step is cut back to 50 samples before the new position takes effect.
    ScrollBar1->setRange(0, tarnel::kLastWindowStart);
    ScrollBar1->setPageStep(tarnel::kWindowSamples);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setValue(0);
    // Qt emits actionTriggered after it has set the slider position but before value() follows, so
    // the position can still be replaced. From 100, a page forward would go to 600 and is set to
    // 150; from 1520 it would be 1570 and is clamped to 1549. Single steps and dragging pass
    // unchanged.
    connect(ScrollBar1, &QScrollBar::actionTriggered, this, [this](int action) {
        int step = 0;
        if (action == QAbstractSlider::SliderPageStepAdd)
            step = tarnel::kScrollLargeStep;
        else if (action == QAbstractSlider::SliderPageStepSub)
            step = -tarnel::kScrollLargeStep;
        else
            return;
        // value() is still the position before the action.
        ScrollBar1->setSliderPosition(std::clamp(ScrollBar1->value() + step,
                                                 ScrollBar1->minimum(), ScrollBar1->maximum()));
    });
}

// To be called once, after buildControls and after Timer1 is set; a second call would run each
// handler twice per event. The text fields are not connected here: a new offset or threshold shows
// at the next drawing.
void TForm1::connectHandlers()
{
    connect(Start, &QPushButton::clicked, this, ui::guard(this, &TForm1::StartClick));
    connect(Stopp, &QPushButton::clicked, this, ui::guard(this, &TForm1::StoppClick));
    connect(ZKanal, &QPushButton::clicked, this, ui::guard(this, &TForm1::ZKanalClick));
    connect(EKanal, &QPushButton::clicked, this, ui::guard(this, &TForm1::EKanalClick));
    connect(Singel, &QPushButton::clicked, this, ui::guard(this, &TForm1::SingelClick));
    connect(AKanal, &QPushButton::clicked, this, ui::guard(this, &TForm1::AKanalClick));
    connect(BKanal, &QPushButton::clicked, this, ui::guard(this, &TForm1::BKanalClick));
    connect(Externtrigger, &QPushButton::clicked, this,
            ui::guard(this, &TForm1::ExterntriggerClick));
    connect(SteigendeFlanke, &QToolButton::clicked, this,
            ui::guard(this, &TForm1::SteigendeFlankeClick));
    connect(FalledeFlanke, &QToolButton::clicked, this,
            ui::guard(this, &TForm1::FalledeFlankeClick));
    connect(NLinAPlus, &QPushButton::clicked, this, ui::guard(this, &TForm1::NLinAPlusClick));
    connect(NLinAMinus, &QPushButton::clicked, this, ui::guard(this, &TForm1::NLinAMinusClick));
    connect(NLinBPlus, &QPushButton::clicked, this, ui::guard(this, &TForm1::NLinBPlusClick));
    connect(NLinBMinus, &QPushButton::clicked, this, ui::guard(this, &TForm1::NLinBMinusClick));
    // clicked comes from the user only: the start-up's marks run no handler.
    for (QRadioButton *item : RadioGroup1Items)
        connect(item, &QRadioButton::clicked, this, ui::guard(this, &TForm1::RadioGroup1Click));
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            ui::guard(this, &TForm1::ScrollBar1Change));
    connect(Timer1, &QTimer::timeout, this, ui::guard(this, &TForm1::Timer1Timer));

    using Handler = void (TForm1::*)();
    // Entry i must lead to chooseTimebase(i), and there must be an entry for each element of
    // RadioButtons, because the loop below indexes both with the same number.
    constexpr Handler timebaseHandlers[12] = {
        &TForm1::RadioButton1Click,  &TForm1::RadioButton2Click,  &TForm1::RadioButton3Click,
        &TForm1::RadioButton4Click,  &TForm1::RadioButton5Click,  &TForm1::RadioButton6Click,
        &TForm1::RadioButton7Click,  &TForm1::RadioButton8Click,  &TForm1::RadioButton9Click,
        &TForm1::RadioButton10Click, &TForm1::RadioButton11Click, &TForm1::RadioButton12Click,
    };
    // Since clicked is not emitted by setChecked, FormCreate has to call RadioButton1Click itself
    // after marking the first button, while openRecord uses click() to get mark and handler
    // together.
    for (int index = 0; index < int(RadioButtons.size()); ++index)
        connect(RadioButtons[index], &QRadioButton::clicked, this,
                ui::guard(this, timebaseHandlers[index]));
}

} // namespace tarnel
