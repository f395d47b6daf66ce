// Places a main window whose size is given as its outer size, frame and caption bar
// included, as the classic desktop drew them; Qt sizes the client area, so the frame is
// taken off here and the client size is fixed.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace ui {

inline constexpr int kFrameBorderPx = 4;   // left, right and bottom, and above the caption
inline constexpr int kCaptionBarPx = 19;

constexpr QSize clientSizeForOuter(QSize outer)
{
    return {outer.width() - 2 * kFrameBorderPx, outer.height() - 2 * kFrameBorderPx - kCaptionBarPx};
}

// Fixes the client size for `outer` and puts the window's frame at `topLeft` on screen.
void placeWindow(QWidget &window, QPoint topLeft, QSize outer);

} // namespace ui
