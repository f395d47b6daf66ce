// On Windows the program's icon is its icon resource IDI_ICON1 (made from the program's
// SVG at build time): the one Explorer, the Start menu and the task bar show. The icon
// folder's name is not needed here.
#include "shell/AppIcon.h"

#include <QImage>
#include <QPixmap>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace ui {

QIcon appIcon(const QString &)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // The icon's own image of that size where it has one, else the nearest one scaled.
        const auto handle = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"IDI_ICON1",
                                                            IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        if (!handle)
            return QIcon();
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(handle)));
        ::DestroyIcon(handle);
    }
    return icon;
}

} // namespace ui
