// A program's icon, drawn from its SVG at build time at the sizes window managers and task
// bars ask for (cmake/Icons.cmake).
#pragma once

#include <QIcon>
#include <QString>

namespace ui {

// The icon whose PNGs, one per size and named for it ("16.png"), are in the resource
// folder `iconFolder` (":/icons/tarnel", say); a null icon when there are none. Each size
// is read when it is first asked for. On Windows: the program's own icon resource, made
// from the same PNGs when the program is built; a null icon when it has none.
QIcon appIcon(const QString &iconFolder);

// Makes `appIcon(iconFolder)` the icon of the program's windows once its event loop has
// first gone to wait: reading the images (some 5 ms) and handing them to the window system
// come after the first window's mapping has gone out, not before it.
void setAppIconOnceRunning(const QString &iconFolder);

} // namespace ui
