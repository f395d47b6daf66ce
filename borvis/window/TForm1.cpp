// The window's controls at their places, their fonts and start state, and the wiring of
// every handler through the guard.
#include "borvis/window/TForm1.h"

#include "borvis/core/Board.h"
#include "borvis/display/Geometry.h"
#include "borvis/window/Layout.h"
#include "widgets/Controls.h"
#include "widgets/Guard.h"
#include "widgets/PaintBox.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace layout = borvis::layout;

namespace borvis {

// Construction runs in a fixed order. The controls come first, because the session is handed the
// paint area and the status line; the session comes next, because it owns the timer; the handlers
// are connected once that timer exists; and FormCreate runs last, when everything it may use is in
// place. From then on clicks and timer ticks reach the form's handlers through the guard, and the
// session marks a Com item through the callback given to it here.
TForm1::TForm1(SerialLine &line, QWidget *parent) : QWidget(parent)
{
    buildControls();
    // The callback sets the mark from code. setChecked() does not emit idClicked, so marking an
    // item after a fallback does not run RadioGroup1Click again.
    ui::ScopeControls controls{PaintBox1, m_statusLine, scopeView(), 0,
                               [this](int item) { m_comItems->button(item)->setChecked(true); }};
    ui::ScopeWindow &scope = *this;
    m_session = std::make_unique<ui::ScopeSession>(*this, scope, line, borvis::kBoard, std::move(controls));
    // Borrowed from the session, which keeps ownership; the pointer is good only as long as
    // m_session lives.
    Timer1 = &m_session->timer();
    connectHandlers();
    ui::guarded([this] { FormCreate(); });
}

// Creates the controls as children of the window or of the group box, so Qt deletes them with it.
// The object names are part of the contract: the tests find controls by them. Nothing is connected
// here, so setting texts and check marks runs no handler.
void TForm1::buildControls()
{
    setWindowTitle(QString::fromLatin1(layout::kCaption));
    const QFont windowFont = ui::makeFont(layout::kWindowFontFamily, layout::kWindowFontPx);
    // Set before the children are made; controls that get no font of their own, such as
    // RadioButton9 and RadioButton10, inherit this one.
    setFont(windowFont);
    ui::placeWindow(*this, layout::kWindowTopLeft, layout::kWindowOuterSize);

    // Before the first capture the area shows the window's background, no graticule.
    PaintBox1 = ui::place(new ui::PaintBox({layout::kPaintBox1.width, layout::kPaintBox1.height},
                                           palette().color(QPalette::Window), this),
                          "PaintBox1", layout::kPaintBox1);

    const QFont divisionFont = ui::makeFont(layout::kWindowFontFamily, layout::kLabelFontPx, true);
    for (const borvis::DivisionLabel &division : borvis::kDivisionLabels) {
        QLabel *label = ui::makeLabel(this, division.name, division.caption, {}, divisionFont);
        // Only the left edge is given for these labels, so the size has to come from the caption
        // in its bold font.
        label->adjustSize();
        label->move(division.left, borvis::kDivisionLabelTop);
    }

    // The marker stands left of the area and overlaps its first column, opaque.
    Label12 = ui::makeLabel(this, "Label12", "T->", layout::kLabel12, windowFont);
    // A QLabel leaves its background unpainted by default, and the picture would show through the
    // text. The label covers x 0 to 15 and the area begins at 15, so they share one column.
    Label12->setAutoFillBackground(true);
    Label12->raise();

    // One group: one timebase always checked, a click on the checked one leaves it so.
    auto *timebaseGroup = new QButtonGroup(this);
    // Index i is the button's id in the group and also selects its caption, left edge, width and,
    // in connectHandlers(), its handler; these tables must keep the same order. For i = 6 this
    // gives RadioButton7 at x 401 with width 61, ending at 462 where RadioButton8 begins.
    for (std::size_t i = 0; i < m_timebaseButtons.size(); ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(int(i + 1));
        // Copied into a std::string so that c_str() can supply zero-terminated text.
        const std::string caption(borvis::kTimebases[i].caption);
        m_timebaseButtons[i] = ui::makeOption(*timebaseGroup, int(i), this, name.constData(), caption.c_str(),
                                              {layout::kTimebaseLefts[i], layout::kTimebaseTop,
                                               layout::kTimebaseWidths[i], layout::kTimebaseHeight});
        if (int(i) < layout::kArialTimebases)
            m_timebaseButtons[i]->setFont(ui::makeFont(layout::kTimebaseFontFamily, layout::kWindowFontPx));
    }

    const QFont big = ui::makeFont(layout::kWindowFontFamily, layout::kBigButtonFontPx, true);
    start = ui::makeButton(this, "start", "Start", layout::kStart, big);
    Stopp = ui::makeButton(this, "Stopp", "Stopp", layout::kStopp, big);
    Button9 = ui::makeWrapButton(this, "Button9", "singel shot", layout::kButton9,
                                 ui::makeFont(layout::kWindowFontFamily, layout::kButton9FontPx, true));

    ui::makeLabel(this, "Label4", "  Trigger Betriebsart", layout::kLabel4,
                  ui::makeFont(layout::kWindowFontFamily, layout::kWindowFontPx, true), ui::LabelText::Wrapped);
    const QFont labelFont = ui::makeFont(layout::kWindowFontFamily, layout::kLabelFontPx);
    ui::makeLabel(this, "Label1", "Triggerschwelle", layout::kLabel1, labelFont);
    ui::makeLabel(this, "Label2", "Nulllinie  A", layout::kLabel2, labelFont);
    ui::makeLabel(this, "Label3", "Nulllinie  B", layout::kLabel3, labelFont);

    // The Com items are children of this box and their places count from its corner: the first, at
    // 8, 15, lies at 483, 360 in the window.
    RadioGroup1 = ui::place(new QGroupBox(QStringLiteral("Com"), this), "RadioGroup1", layout::kRadioGroup1);
    m_comItems = new QButtonGroup(this);
    const std::array comPlaces{layout::kComItem1, layout::kComItem2};
    // The button id equals the index in ui::kComPorts, which the session's callback relies on when
    // it asks for button(item). comPlaces needs an entry for each port, or the index runs past its
    // end.
    for (int item = 0; item < int(ui::kComPorts.size()); ++item)
        ui::makeOption(*m_comItems, item, RadioGroup1, ui::kComPorts[item].item, ui::kComPorts[item].item,
                       comPlaces[item]);

    const QFont otherSource = ui::makeFont(layout::kWindowFontFamily, layout::kOtherSourceFontPx, true);
    // A starts in the large font because it is the source in force at start, when the control byte
    // carries no source bits. Changing the start source means changing both.
    Button7 = ui::makeButton(this, "Button7", "A", layout::kButton7,
                             ui::makeFont(layout::kWindowFontFamily, layout::kChosenSourceFontPx, true));
    Button8 = ui::makeButton(this, "Button8", "B", layout::kButton8, otherSource);
    Button10 = ui::makeButton(this, "Button10", "Ext", layout::kButton10, otherSource);
    SpeedButton1 = ui::makeEdgeButton(this, "SpeedButton1", ui::ArrowDirection::Up, layout::kSpeedButton);
    SpeedButton3 = ui::makeEdgeButton(this, "SpeedButton3", ui::ArrowDirection::Down, layout::kSpeedButton);
    // The two edge buttons lie on top of each other, so one must be hidden from the start; their
    // click handlers then swap them.
    SpeedButton3->hide();

    const QFont editFont = ui::makeFont(layout::kWindowFontFamily, layout::kEditFontPx, true);
    Edit1 = ui::makeEdit(this, "Edit1", kStartLevelText, layout::kEdit1, editFont);
    Edit2 = ui::makeEdit(this, "Edit2", "1", layout::kEdit2, editFont);
    Edit3 = ui::makeEdit(this, "Edit3", "1", layout::kEdit3, editFont);
    // Holds the head byte of each reply; never shown.
    Edit4 = ui::makeEdit(this, "Edit4", "", layout::kEdit4, editFont);
    Edit4->hide();

    // The order is Button1 to Button6, as connectHandlers() pairs these with the step handlers by
    // index. Plus and minus alternate, two buttons for each of Edit1, Edit2 and Edit3.
    m_stepButtons = {
        ui::makeButton(this, "Button1", "+", layout::kButton1, big),
        ui::makeButton(this, "Button2", "-", layout::kButton2,
                       ui::makeFont(layout::kWindowFontFamily, layout::kButton2FontPx, true)),
        ui::makeButton(this, "Button3", "+", layout::kButton3, big),
        ui::makeButton(this, "Button4", "-", layout::kButton4, big),
        ui::makeButton(this, "Button5", "+", layout::kButton5, big),
        ui::makeButton(this, "Button6", "-", layout::kButton6, big),
    };

    m_statusLine = ui::makeLabel(this, "StatusLine", "", layout::kStatusLine, windowFont);
    m_statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusLine->setIndent(4);
}

// Needs the controls and Timer1 to exist, since a connect() with a null sender only warns and
// leaves the control dead. With `this` as the context object, Qt drops the connections when the
// form is destroyed.
void TForm1::connectHandlers()
{
    // idClicked also comes for a click on the item already checked, so the handler has to cope
    // with a pick that changes nothing.
    connect(m_comItems, &QButtonGroup::idClicked, this, ui::guard(this, &TForm1::RadioGroup1Click));
    connect(start, &QPushButton::clicked, this, ui::guard(this, &TForm1::startClick));
    connect(Stopp, &QPushButton::clicked, this, ui::guard(this, &TForm1::StoppClick));
    connect(Button9, &QPushButton::clicked, this, ui::guard(this, &TForm1::Button9Click));
    // Ticks pass through the guard like clicks do. While an error box is open they must neither
    // capture nor open a second box.
    connect(Timer1, &QTimer::timeout, this, ui::guard(this, &TForm1::Timer1Timer));
    connect(Button7, &QPushButton::clicked, this, ui::guard(this, &TForm1::Button7Click));
    connect(Button8, &QPushButton::clicked, this, ui::guard(this, &TForm1::Button8Click));
    connect(Button10, &QPushButton::clicked, this, ui::guard(this, &TForm1::Button10Click));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guard(this, &TForm1::SpeedButton1Click));
    connect(SpeedButton3, &QToolButton::clicked, this, ui::guard(this, &TForm1::SpeedButton3Click));

    using Handler = void (TForm1::*)();
    // Entry i serves m_stepButtons[i]; a different order here would make a button step the wrong
    // field or in the wrong direction.
    const std::array<Handler, 6> stepHandlers{&TForm1::Button1Click, &TForm1::Button2Click,
                                              &TForm1::Button3Click, &TForm1::Button4Click,
                                              &TForm1::Button5Click, &TForm1::Button6Click};
    for (std::size_t i = 0; i < stepHandlers.size(); ++i)
        connect(m_stepButtons[i], &QPushButton::clicked, this, ui::guard(this, stepHandlers[i]));

    // Entry i belongs to RadioButton i + 1. A swapped pair would still compile, but would send the
    // settings of a timebase other than the one marked.
    const std::array<Handler, 10> timebaseHandlers{
        &TForm1::RadioButton1Click, &TForm1::RadioButton2Click, &TForm1::RadioButton3Click,
        &TForm1::RadioButton4Click, &TForm1::RadioButton5Click, &TForm1::RadioButton6Click,
        &TForm1::RadioButton7Click, &TForm1::RadioButton8Click, &TForm1::RadioButton9Click,
        &TForm1::RadioButton10Click};
    // Uses clicked rather than toggled: toggled would also fire for the button that loses its
    // mark, running two timebase handlers for one choice.
    for (std::size_t i = 0; i < timebaseHandlers.size(); ++i)
        connect(m_timebaseButtons[i], &QRadioButton::clicked, this, ui::guard(this, timebaseHandlers[i]));
}

} // namespace borvis
