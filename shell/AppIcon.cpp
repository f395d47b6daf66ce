#include "shell/AppIcon.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

QIcon appIcon(const QString &iconFolder)
{
    QIcon icon;
    const QDir folder(iconFolder);
    for (const QString &name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        // Named for its size, so that nothing is read until a size is asked for.
        bool isSize = false;
        const int size = QFileInfo(name).baseName().toInt(&isSize);
        icon.addFile(folder.filePath(name), isSize ? QSize(size, size) : QSize());
    }
    return icon;
}

} // namespace ui
