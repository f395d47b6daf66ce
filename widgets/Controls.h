// Making the windows' controls, one way for all three: each control gets the name it has
// always had, its place in its parent's client area in pixels, and its font.
//
//   auto *start = ui::makeButton(this, "Start", "Start", {5, 290, 61, 36}, bold19);
#pragma once

#include "widgets/ArrowIcon.h"

#include <QRect>
#include <QString>

class QAbstractButton;
class QButtonGroup;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace ui {

// A control's place in its parent, in pixels.
struct Place {
    int left, top, width, height;
    constexpr QRect rect() const { return {left, top, width, height}; }
};

// `family` at `pixelSize` pixels.
QFont makeFont(const char *family, int pixelSize, bool bold = false);

// Names `control` and puts it at `where`.
QWidget *place(QWidget *control, const char *name, const Place &where);
template <typename Control>
Control *place(Control *control, const char *name, const Place &where)
{
    place(static_cast<QWidget *>(control), name, where);
    return control;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char *text, const Place &where,
                        const QFont &font);
// A button whose caption breaks onto two lines ("Single shot").
QPushButton *makeWrapButton(QWidget *parent, const char *name, const char *text,
                            const Place &where, const QFont &font);

// How a label sets its text: on one line centred in its height, from the top, or from the
// top broken into lines at its width.
enum class LabelText { Line, Top, Wrapped };
QLabel *makeLabel(QWidget *parent, const char *name, const char *text, const Place &where,
                  const QFont &font, LabelText layout = LabelText::Line);

QLineEdit *makeEdit(QWidget *parent, const char *name, const char *text, const Place &where,
                    const QFont &font);

// The speed button of a trigger edge: an arrow picture, no caption.
QToolButton *makeEdgeButton(QWidget *parent, const char *name, ArrowDirection direction,
                            const Place &where);

// An option button of `group`, which keeps exactly one of its buttons checked: a click on
// the checked one leaves it so. `id` is its number in the group.
QRadioButton *makeOption(QButtonGroup &group, int id, QWidget *parent, const char *name,
                         const char *text, const Place &where);

} // namespace ui
