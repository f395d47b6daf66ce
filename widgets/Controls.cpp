/*
 * Builds the fixed-position controls of a window. The makers create a widget under its parent,
 * which then owns it, and pass it through place() for object name and geometry before they set
 * font, icon or group. Object names are read as Latin-1 and captions as UTF-8, so only captions
 * can carry characters such as "…".
 */
#include "widgets/Controls.h"

#include "widgets/WrapButton.h"

#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace ui {

QFont makeFont(const char *family, int pixelSize, bool bold)
{
    QFont font{QString::fromLatin1(family)};
    // A size in pixels does not follow the screen's DPI setting, so captions keep fitting the
    // fixed rectangles.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QWidget *place(QWidget *control, const char *name, const Place &where)
{
    control->setObjectName(QString::fromLatin1(name));
    // The rectangle is relative to the parent, and no layout moves the control afterwards.
    control->setGeometry(where.rect());
    return control;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char *text, const Place &where,
                        const QFont &font)
{
    auto *button = place(new QPushButton(QString::fromUtf8(text), parent), name, where);
    button->setFont(font);
    return button;
}

QPushButton *makeWrapButton(QWidget *parent, const char *name, const char *text,
                            const Place &where, const QFont &font)
{
    auto *button = place(new WrapButton(QString::fromUtf8(text), parent), name, where);
    button->setFont(font);
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, const Place &where,
                  const QFont &font, LabelText layout)
{
    auto *label = place(new QLabel(QString::fromUtf8(text), parent), name, where);
    label->setFont(font);
    // A Line label keeps QLabel's default, left and vertically centred; the other layouts start at
    // the top, and only Wrapped breaks long lines.
    if (layout != LabelText::Line)
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(layout == LabelText::Wrapped);
    return label;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const char *text, const Place &where,
                    const QFont &font)
{
    // The text after the font: a line edit lays its text out at once, and would do so twice.
    auto *edit = place(new QLineEdit(parent), name, where);
    edit->setFont(font);
    edit->setText(QString::fromUtf8(text));
    return edit;
}

QToolButton *makeEdgeButton(QWidget *parent, const char *name, ArrowDirection direction,
                            const Place &where)
{
    auto *button = place(new QToolButton(parent), name, where);
    button->setIcon(arrowIcon(direction));
    // The icon size equals the picture's 20 pixels; the style's default could be smaller and would
    // shrink the arrow.
    button->setIconSize({kArrowIconSize, kArrowIconSize});
    return button;
}

QRadioButton *makeOption(QButtonGroup &group, int id, QWidget *parent, const char *name,
                         const char *text, const Place &where)
{
    auto *button = place(new QRadioButton(QString::fromUtf8(text), parent), name, where);
    // The group links the options and knows them by id, but the parent owns them. An id of -1
    // would make QButtonGroup choose one itself.
    group.addButton(button, id);
    return button;
}

} // namespace ui
