// "Bild speichern…" of every picture the scopes show (the drawing area, the spectrum, the
// XY view): the image as PNG, pixel for pixel, at a path the user chooses.
#pragma once

#include <QString>

#include <functional>

class QAction;
class QImage;
class QWidget;

namespace ui {

// Asks for the path (proposing `proposedName`), then writes the file atomically. Cancelling
// writes nothing; a failure throws with the path and the reason.
void savePicture(QWidget *parent, const QImage &image, const QString &proposedName);

class PaintBox;

// "Bild speichern…" for a tool window's picture: in the picture's context menu, and as
// Ctrl+Shift+S anywhere in the window. Runs inside the error guard.
QAction *addSavePictureAction(QWidget &window, PaintBox &picture,
                              std::function<QString()> proposedName);

} // namespace ui
