// The two-colour arrow pictures of the scopes' edge buttons: a black arrow on a
// transparent 20 x 20 ground, pointing up for the rising edge and down for the falling.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

enum class ArrowDirection { Up, Down };

inline constexpr int kArrowSize = 20;   // pixels, square

QPixmap arrowPixmap(ArrowDirection direction);
QIcon arrowIcon(ArrowDirection direction);

} // namespace ui
