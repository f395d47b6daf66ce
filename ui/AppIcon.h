// A program's icon from an SVG resource, drawn at the sizes window managers and task bars
// ask for.
#pragma once

#include <QIcon>
#include <QString>

namespace ui {

// The icon drawn from `svgResource` (":/icons/tarnel.svg", say); a null icon when the
// resource is missing or not a valid SVG. On Windows: the program's own icon resource,
// made from that SVG when the program is built; a null icon when it has none.
QIcon appIcon(const QString &svgResource);

// Makes `appIcon(svgResource)` the icon of the program's windows once its event loop runs.
// Drawing the icon at every size and handing the images to the window system takes about
// as long as building a window: the first window shows without waiting for it, and takes
// the icon a moment later.
void setAppIconOnceRunning(const QString &svgResource);

} // namespace ui
