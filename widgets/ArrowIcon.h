// The two-colour pictures of the edge buttons: a black arrow on a transparent ground.
#pragma once

#include <QIcon>

namespace ui {

inline constexpr int kArrowIconSize = 20;

enum class ArrowDirection { Up, Down };

// A 20 x 20 picture of an arrow pointing `direction`.
QIcon arrowIcon(ArrowDirection direction);

} // namespace ui
