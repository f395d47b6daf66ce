// Colours the scope displays share.
#pragma once

#include <QColor>

namespace ui {

inline const QColor kCream{255, 251, 240};   // drawing area
inline const QColor kLime{0, 255, 0};        // graticule lines
inline const QColor kBlack{0, 0, 0};         // graticule frame
inline const QColor kFuchsia{255, 0, 255};   // trace B

// The desktop's colour for hot-tracked items (trace A).
QColor hotLight();

} // namespace ui
