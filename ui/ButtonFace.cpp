/*
 * A proxy style that changes one rectangle, the contents area of push buttons, and leaves the rest
 * to the base style.
 */
#include "ButtonFace.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOption>

namespace ui {
namespace {

class WholeButtonFaceStyle : public QProxyStyle {
public:
    explicit WholeButtonFaceStyle(QStyle *base) : QProxyStyle(base) {}

    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override
    {
        // One pixel is kept free on each side, so a button 56 pixels wide gives its caption 54.
        if (element == SE_PushButtonContents)
            return option->rect.adjusted(1, 1, -1, -1);
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

} // namespace

QStyle *wholeButtonFaceStyle(QStyle *base)
{
    return new WholeButtonFaceStyle(base);
}

void useWholeButtonFaces()
{
    // The application owns the style from here on.
    QApplication::setStyle(wholeButtonFaceStyle());
}

} // namespace ui
