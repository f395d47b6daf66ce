// The window's controls at their places, their fonts and start state, and the wiring of
// every handler through the guard.
#include "TForm1.h"

#include "ArrowIcon.h"
#include "Board.h"
#include "Geometry.h"
#include "Guard.h"
#include "Layout.h"
#include "PaintBox.h"
#include "WindowFrame.h"
#include "WrapButton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

namespace layout = borvis::layout;

QFont withPixelSize(QFont font, int pixels, bool bold)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

template <typename Control>
Control *place(Control *control, const char *name, QRect geometry)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char *text, QRect geometry,
                        int fontPx)
{
    auto *button = place(new QPushButton(QString::fromUtf8(text), parent), name, geometry);
    button->setFont(withPixelSize(parent->font(), fontPx, true));
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, QRect geometry)
{
    return place(new QLabel(QString::fromUtf8(text), parent), name, geometry);
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const char *text, QRect geometry)
{
    auto *edit = place(new QLineEdit(QString::fromUtf8(text), parent), name, geometry);
    edit->setFont(withPixelSize(parent->font(), layout::kEditFontPx, true));
    return edit;
}

QToolButton *makeEdgeButton(QWidget *parent, const char *name, ui::ArrowDirection direction)
{
    auto *button = place(new QToolButton(parent), name, layout::kSpeedButton);
    button->setIcon(ui::arrowIcon(direction));
    button->setIconSize(QSize(ui::kArrowIconSize, ui::kArrowIconSize));
    return button;
}

} // namespace

namespace borvis {

TForm1::TForm1(SerialLine &line, QWidget *parent) : QWidget(parent)
{
    buildControls();
    ui::ScopeControls controls{PaintBox1, m_statusLine, scopeView(), 0,
                               [this](int item) { m_comItems->button(item)->setChecked(true); }};
    ui::ScopeWindow &scope = *this;
    m_session = std::make_unique<ui::ScopeSession>(*this, scope, line, borvis::kBoard, std::move(controls));
    Timer1 = &m_session->timer();
    connectHandlers();
    ui::guarded([this] { FormCreate(); });
}

void TForm1::buildControls()
{
    setWindowTitle(QString::fromLatin1(layout::kCaption));
    QFont windowFont(QString::fromLatin1(layout::kWindowFontFamily));
    windowFont.setPixelSize(layout::kWindowFontPx);
    setFont(windowFont);
    ui::placeWindow(*this, layout::kWindowTopLeft, layout::kWindowOuterSize);

    // Before the first capture the area shows the window's background, no graticule.
    PaintBox1 = new ui::PaintBox(layout::kPaintBox1.size(), palette().color(QPalette::Window), this);
    place(PaintBox1, "PaintBox1", layout::kPaintBox1);

    const QFont divisionFont = withPixelSize(windowFont, layout::kLabelFontPx, true);
    for (const borvis::DivisionLabel &division : borvis::kDivisionLabels) {
        QLabel *label = makeLabel(this, division.name, division.caption, {});
        label->setFont(divisionFont);
        label->adjustSize();
        label->move(division.left, borvis::kDivisionLabelTop);
    }

    // The marker stands left of the area and overlaps its first column, opaque.
    Label12 = makeLabel(this, "Label12", "T->", layout::kLabel12);
    Label12->setAutoFillBackground(true);
    Label12->raise();

    for (std::size_t i = 0; i < m_timebaseButtons.size(); ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(int(i + 1));
        auto *button = place(new QRadioButton(QString::fromLatin1(borvis::kTimebases[i].caption.data(),
                                                                  int(borvis::kTimebases[i].caption.size())),
                                              this),
                             name.constData(),
                             {layout::kTimebaseLefts[i], layout::kTimebaseTop,
                              layout::kTimebaseWidths[i], layout::kTimebaseHeight});
        if (int(i) < layout::kArialTimebases) {
            QFont arial(QString::fromLatin1(layout::kTimebaseFontFamily));
            arial.setPixelSize(layout::kWindowFontPx);
            button->setFont(arial);
        }
        m_timebaseButtons[i] = button;
    }

    start = makeButton(this, "start", "Start", layout::kStart, layout::kBigButtonFontPx);
    Stopp = makeButton(this, "Stopp", "Stopp", layout::kStopp, layout::kBigButtonFontPx);
    Button9 = place(new ui::WrapButton(QStringLiteral("singel shot"), this), "Button9", layout::kButton9);
    Button9->setFont(withPixelSize(windowFont, layout::kButton9FontPx, true));

    QLabel *label4 = makeLabel(this, "Label4", "  Trigger Betriebsart", layout::kLabel4);
    label4->setFont(withPixelSize(windowFont, layout::kWindowFontPx, true));
    label4->setWordWrap(true);
    label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFont labelFont = withPixelSize(windowFont, layout::kLabelFontPx, false);
    makeLabel(this, "Label1", "Triggerschwelle", layout::kLabel1)->setFont(labelFont);
    makeLabel(this, "Label2", "Nulllinie  A", layout::kLabel2)->setFont(labelFont);
    makeLabel(this, "Label3", "Nulllinie  B", layout::kLabel3)->setFont(labelFont);

    RadioGroup1 = place(new QGroupBox(QStringLiteral("Com"), this), "RadioGroup1", layout::kRadioGroup1);
    m_comItems = new QButtonGroup(this);
    const std::array comPlaces{layout::kComItem1, layout::kComItem2};
    for (int item = 0; item < int(ui::kComPorts.size()); ++item) {
        auto *button = place(new QRadioButton(QString::fromLatin1(ui::kComPorts[item].item), RadioGroup1),
                             ui::kComPorts[item].item, comPlaces[item]);
        m_comItems->addButton(button, item);
    }

    Button7 = makeButton(this, "Button7", "A", layout::kButton7, layout::kChosenSourceFontPx);
    Button8 = makeButton(this, "Button8", "B", layout::kButton8, layout::kOtherSourceFontPx);
    Button10 = makeButton(this, "Button10", "Ext", layout::kButton10, layout::kOtherSourceFontPx);
    SpeedButton1 = makeEdgeButton(this, "SpeedButton1", ui::ArrowDirection::Up);
    SpeedButton3 = makeEdgeButton(this, "SpeedButton3", ui::ArrowDirection::Down);
    SpeedButton3->hide();

    Edit1 = makeEdit(this, "Edit1", kStartLevelText, layout::kEdit1);
    Edit2 = makeEdit(this, "Edit2", "1", layout::kEdit2);
    Edit3 = makeEdit(this, "Edit3", "1", layout::kEdit3);
    // Holds the head byte of each reply; never shown.
    Edit4 = makeEdit(this, "Edit4", "", layout::kEdit4);
    Edit4->hide();

    m_stepButtons = {
        makeButton(this, "Button1", "+", layout::kButton1, layout::kBigButtonFontPx),
        makeButton(this, "Button2", "-", layout::kButton2, layout::kButton2FontPx),
        makeButton(this, "Button3", "+", layout::kButton3, layout::kBigButtonFontPx),
        makeButton(this, "Button4", "-", layout::kButton4, layout::kBigButtonFontPx),
        makeButton(this, "Button5", "+", layout::kButton5, layout::kBigButtonFontPx),
        makeButton(this, "Button6", "-", layout::kButton6, layout::kBigButtonFontPx),
    };

    m_statusLine = makeLabel(this, "StatusLine", "", layout::kStatusLine);
    m_statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusLine->setIndent(4);
}

void TForm1::connectHandlers()
{
    connect(m_comItems, &QButtonGroup::idClicked, this, ui::guard(this, &TForm1::RadioGroup1Click));
    connect(start, &QPushButton::clicked, this, ui::guard(this, &TForm1::startClick));
    connect(Stopp, &QPushButton::clicked, this, ui::guard(this, &TForm1::StoppClick));
    connect(Button9, &QPushButton::clicked, this, ui::guard(this, &TForm1::Button9Click));
    connect(Timer1, &QTimer::timeout, this, ui::guard(this, &TForm1::Timer1Timer));
    connect(Button7, &QPushButton::clicked, this, ui::guard(this, &TForm1::Button7Click));
    connect(Button8, &QPushButton::clicked, this, ui::guard(this, &TForm1::Button8Click));
    connect(Button10, &QPushButton::clicked, this, ui::guard(this, &TForm1::Button10Click));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guard(this, &TForm1::SpeedButton1Click));
    connect(SpeedButton3, &QToolButton::clicked, this, ui::guard(this, &TForm1::SpeedButton3Click));

    using Handler = void (TForm1::*)();
    const std::array<Handler, 6> stepHandlers{&TForm1::Button1Click, &TForm1::Button2Click,
                                              &TForm1::Button3Click, &TForm1::Button4Click,
                                              &TForm1::Button5Click, &TForm1::Button6Click};
    for (std::size_t i = 0; i < stepHandlers.size(); ++i)
        connect(m_stepButtons[i], &QPushButton::clicked, this, ui::guard(this, stepHandlers[i]));

    const std::array<Handler, 10> timebaseHandlers{
        &TForm1::RadioButton1Click, &TForm1::RadioButton2Click, &TForm1::RadioButton3Click,
        &TForm1::RadioButton4Click, &TForm1::RadioButton5Click, &TForm1::RadioButton6Click,
        &TForm1::RadioButton7Click, &TForm1::RadioButton8Click, &TForm1::RadioButton9Click,
        &TForm1::RadioButton10Click};
    for (std::size_t i = 0; i < timebaseHandlers.size(); ++i)
        connect(m_timebaseButtons[i], &QRadioButton::clicked, this, ui::guard(this, timebaseHandlers[i]));
}

} // namespace borvis
