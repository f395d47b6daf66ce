// Text in the tool windows' pictures: on a patch of the grid's colour, so that grid lines
// do not run through it.
#pragma once

#include <QColor>

class QPainter;
class QRect;
class QString;

namespace ui {

void drawPatchText(QPainter &painter, const QRect &area, int flags, const QString &text, QColor color);

} // namespace ui
