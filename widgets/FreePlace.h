// Where a window goes beside a main window so that it covers neither the main window nor
// the windows already open there: in the free space right of the main window, else below
// it, else left of it, else anywhere free, always whole on the screen. Plain geometry in
// screen pixels, frames included.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace ui {

// Space left between a window and its neighbours.
inline constexpr int kWindowGap = 8;

// The top-left corner for a frame of `size`: within `screen`, clear of `main` and of every
// rectangle of `taken`, as near to the main window as the order of the sides allows (on
// the right, the top of the main window first, then further down, then further right).
// Where no place is free, the one that covers least of the others, the main window
// counting double. Nothing when the frame is larger than the screen.
std::optional<QPoint> freePlace(const QRect &main, const std::vector<QRect> &taken, QSize size, const QRect &screen);

// Whether a frame at `rect` lies whole on `screen` and clear of `main` and of `taken`.
bool isFree(const QRect &rect, const QRect &main, const std::vector<QRect> &taken, const QRect &screen);

} // namespace ui
