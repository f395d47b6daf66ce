// Builds the main window's controls at their places and wires each event to its handler.
#include "tarnel/window/TForm1.h"

#include "scopewindow/RecordActions.h"
#include "tarnel/core/Board.h"
#include "tarnel/display/Geometry.h"
#include "tarnel/window/Layout.h"
#include "widgets/Controls.h"
#include "widgets/Guard.h"
#include "widgets/PaintBox.h"
#include "widgets/WholeCaptions.h"
#include "widgets/WindowFrame.h"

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
#include <string>

using namespace tarnel::layout;

namespace tarnel {

// The order of steps matters: buildControls creates the widgets that the session is handed, the
// session supplies Timer1, and both must exist before connectHandlers connects them and FormCreate
// uses them.
TForm1::TForm1(SerialLine &line, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setFont(ui::makeFont(kDefaultFamily, kDefaultFontPx));
    ui::placeWindow(*this, kWindowTopLeft, kWindowOuterSize);
    buildControls();
    // The callback marks a port's option button by its index, 0 or 1. setChecked emits toggled but
    // not clicked, so marking a port from code does not run RadioGroup1Click and pick the port
    // again.
    ui::ScopeControls controls{PaintBox1, m_statusLine, scopeView(), 1,
                               [this](int item) { RadioGroup1Items[item]->setChecked(true); }};
    // ScopeWindow is a private base, so the conversion has to be made here, inside a member.
    // make_unique could not convert a TForm1 to it.
    ui::ScopeWindow &scope = *this;
    // The session keeps working with controls that it does not own. As a member of the window it
    // is destroyed before the QWidget base deletes the child controls.
    m_session = std::make_unique<ui::ScopeSession>(*this, scope, line, tarnel::kBoard, std::move(controls));
    // Timer1 only borrows the session's timer. It is set before connectHandlers connects its
    // timeout and before FormCreate stops it.
    Timer1 = &m_session->timer();
    configureScrollBar();
    // Qt calls a signal's slots in the order they were connected, so ScrollBar1Change, connected
    // in here, runs ahead of the shownChanged connection made at the end of the constructor.
    connectHandlers();
    FormCreate();
    // After ScrollBar1Change has drawn the new window of samples.
    connect(ScrollBar1, &QScrollBar::valueChanged, &recordActions(),
            [this] { recordActions().shownChanged(); });
}

// Fills the control pointers, which have no value before this runs. The window owns the widgets as
// their parent, so the pointers are never deleted by hand. Where two buttons share one place, the
// one that does not fit the starting state is hidden.
void TForm1::buildControls()
{
    // Before the first drawing the area shows the window's own background.
    PaintBox1 = ui::place(new ui::PaintBox({kPaintBox1.width, kPaintBox1.height},
                                           palette().color(QPalette::Window), this),
                          "PaintBox1", kPaintBox1);
    ScrollBar1 = ui::place(new QScrollBar(Qt::Horizontal, this), "ScrollBar1", kScrollBar1);

    const QFont large = ui::makeFont(kDefaultFamily, kLargeFontPx, true);
    const QFont wrapped = ui::makeFont(kDefaultFamily, kWrapButtonFontPx, true);
    Start = ui::makeButton(this, "Start", "Start", kStartStopp, large);
    Stopp = ui::makeButton(this, "Stopp", "Stopp", kStartStopp, large);
    // Start and Stopp lie on the same spot, and one of them shows at a time. Which one is hidden
    // also serves as state: SingelClick takes a hidden Start to mean that the scope is running.
    Stopp->hide();
    ZKanal = ui::makeWrapButton(this, "ZKanal", "Zwei  Kanal", kZKanalEKanal, wrapped);
    EKanal = ui::makeWrapButton(this, "EKanal", " Ein  Kanal", kZKanalEKanal, wrapped);
    // The visible button stands for the present mode, and a click leaves that mode. ZKanal showing
    // agrees with the ZweiKanal = 1 that FormCreate sets.
    EKanal->hide();
    Singel = ui::makeWrapButton(this, "Singel", "Single shot", kSingel, wrapped);

    // Each set of option buttons is a group of its own: one button always checked, and a
    // click on the checked one leaves it so.
    auto *timebaseGroup = new QButtonGroup(this);
    // setStyle does not take ownership of a style, so one object can serve all the timebase
    // buttons.
    QStyle *timebaseStyle = ui::captionGapStyle(kTimebaseCaptionGap, this);
    // The index ties together the button, its kTimebases entry, its place and its handler. Index
    // 7, for example, is RadioButton8: row 7 / 5 = 1 and column 7 % 5 = 2 put it at x 302, y 310.
    for (int index = 0; index < int(RadioButtons.size()); ++index) {
        const QByteArray name = "RadioButton" + QByteArray::number(index + 1);
        RadioButtons[index] = ui::makeOption(*timebaseGroup, index, this, name.constData(),
                                             tarnel::kTimebases[index].caption, timebaseButton(index));
        RadioButtons[index]->setFont(ui::makeFont(
            index < kArialTimebaseButtons ? kArial : kDefaultFamily, kTimebaseFontPx));
        RadioButtons[index]->setStyle(timebaseStyle);
    }

    const QFont labelFont = ui::makeFont(kArial, kLabelFontPx, true);
    Label1 = ui::makeLabel(this, "Label1", "   Trigger  Betriebsart", kLabel1, labelFont,
                           ui::LabelText::Wrapped);
    Label2 = ui::makeLabel(this, "Label2", "Trigger- schwelle", kLabel2, labelFont,
                           ui::LabelText::Wrapped);
    const QFont offsetLabelFont = ui::makeFont(kDefaultFamily, kLabelFontPx);
    Label3 = ui::makeLabel(this, "Label3", "Nulllinie  A", kLabel3, offsetLabelFont, ui::LabelText::Top);
    Label4 = ui::makeLabel(this, "Label4", "Nulllinie  B", kLabel4, offsetLabelFont, ui::LabelText::Top);

    RadioGroup1 = ui::place(new QGroupBox(QStringLiteral("Com"), this), "RadioGroup1", kRadioGroup1);
    auto *comGroup = new QButtonGroup(RadioGroup1);
    // The items are children of the group box, so their places count from its corner: the second,
    // at 4, 34, lies at 461, 379 in the window. Their order must match kCom1 and kCom2, by which
    // RadioGroup1Click reads them.
    for (int item = 0; item < int(RadioGroup1Items.size()); ++item) {
        const char *name = ui::kComPorts[item].item;
        RadioGroup1Items[item] = ui::makeOption(*comGroup, item, RadioGroup1, name, name, kComItems[item]);
    }

    const QFont smallSource = ui::makeFont(kDefaultFamily, kSmallSourceFontPx, true);
    // The large font marks the chosen trigger source. Start-up does not call chooseSource, so A's
    // mark is set here; later clicks change only the pixel sizes, 19 for the chosen source and 11
    // for the others.
    AKanal = ui::makeButton(this, "AKanal", "A", kAKanal, large);
    BKanal = ui::makeButton(this, "BKanal", "B", kBKanal, smallSource);
    Externtrigger = ui::makeButton(this, "Externtrigger", "Ext", kExterntrigger, smallSource);
    SteigendeFlanke = ui::makeEdgeButton(this, "SteigendeFlanke", ui::ArrowDirection::Up, kFlanke);
    FalledeFlanke = ui::makeEdgeButton(this, "FalledeFlanke", ui::ArrowDirection::Down, kFlanke);
    // Only the rising button shows, in step with the kEdgeRising that FormCreate stores. Clicking
    // the visible edge button switches to the other edge.
    FalledeFlanke->hide();

    const QFont editFont = ui::makeFont(kDefaultFamily, kEditFontPx, true);
    // Each capture writes the board's threshold here; the marker is placed from the text
    // at every drawing, so a typed value moves it too.
    TriggerWert = ui::makeEdit(this, "TriggerWert", std::to_string(kStartThreshold).c_str(),
                               kTriggerWert, editFont);
    // Edit2 holds trace A's offset and Edit3 trace B's. PlotA and PlotB parse the text at each
    // drawing, and the plus and minus handlers only change the text, so a new offset shows at the
    // next drawing.
    Edit2 = ui::makeEdit(this, "Edit2", "1", kEdit2, editFont);
    NLinAPlus = ui::makeButton(this, "NLinAPlus", "+", kNLinAPlus, large);
    NLinAMinus = ui::makeButton(this, "NLinAMinus", "-", kNLinAMinus, large);
    Edit3 = ui::makeEdit(this, "Edit3", "1", kEdit3, editFont);
    NLinBPlus = ui::makeButton(this, "NLinBPlus", "+", kNLinBPlus, large);
    NLinBMinus = ui::makeButton(this, "NLinBMinus", "-", kNLinBMinus, large);

    // The marker overlaps the drawing area's first column, so it lies above it, opaque.
    Label5 = ui::makeLabel(this, "Label5", "T->", kLabel5, ui::makeFont(kMarkerFamily, kMarkerFontPx),
                           ui::LabelText::Top);
    // The label covers x 0 to 10 and the drawing area starts at x 10, so they share one pixel
    // column. A QLabel does not fill its background by default, and the trace would show through
    // there.
    Label5->setAutoFillBackground(true);
    Label5->raise();

    m_statusLine = ui::place(new QLabel(this), "statusLine", kStatusLine);
    m_statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusLine->setIndent(4);
}

void TForm1::configureScrollBar()
{
    // Positions 0..1549 keep the last shown sample inside the record. A page of 500 sizes
    // the thumb to the window of samples; Qt moves a page per large step, so the large
    // step is cut back to 50 samples before the new position takes effect.
    ScrollBar1->setRange(0, tarnel::kLastWindowStart);
    // The page does not shorten the range, as Qt does not subtract it from the maximum. At
    // position 1549 the window shows samples 1550 to 2049.
    ScrollBar1->setPageStep(tarnel::kWindowSamples);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setValue(0);
    // Qt emits actionTriggered after it has moved the slider position but before it takes that
    // over as the value. From 100, a page forward proposes 600; the slot replaces it with 150, and
    // valueChanged fires once, with 150.
    connect(ScrollBar1, &QScrollBar::actionTriggered, this, [this](int action) {
        int step = 0;
        // Arrow steps, thumb drags and jumps to either end keep the position Qt has worked out.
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

// Needs the controls and Timer1 in place. The window is the receiver of each connection, so Qt
// drops them when it is destroyed.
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
    // Unlike clicked, valueChanged also fires when code moves the bar, so such a move redraws the
    // traces too.
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            ui::guard(this, &TForm1::ScrollBar1Change));
    connect(Timer1, &QTimer::timeout, this, ui::guard(this, &TForm1::Timer1Timer));

    using Handler = void (TForm1::*)();
    // Entry i must be the handler that calls chooseTimebase(i), or a button would set another
    // timebase than its caption says. The loop below runs over RadioButtons, so this table has to
    // grow along with that array.
    constexpr Handler timebaseHandlers[12] = {
        &TForm1::RadioButton1Click,  &TForm1::RadioButton2Click,  &TForm1::RadioButton3Click,
        &TForm1::RadioButton4Click,  &TForm1::RadioButton5Click,  &TForm1::RadioButton6Click,
        &TForm1::RadioButton7Click,  &TForm1::RadioButton8Click,  &TForm1::RadioButton9Click,
        &TForm1::RadioButton10Click, &TForm1::RadioButton11Click, &TForm1::RadioButton12Click,
    };
    for (int index = 0; index < int(RadioButtons.size()); ++index)
        connect(RadioButtons[index], &QRadioButton::clicked, this,
                ui::guard(this, timebaseHandlers[index]));
}

} // namespace tarnel
