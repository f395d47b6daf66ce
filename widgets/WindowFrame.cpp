/*
 * Sizes a window by its client area but moves it by its frame.
 */
#include "widgets/WindowFrame.h"

#include <QWidget>

namespace ui {

void placeWindow(QWidget &window, QPoint topLeft, QSize outer)
{
    window.setFixedSize(clientSizeForOuter(outer));
    window.move(topLeft);
}

} // namespace ui
