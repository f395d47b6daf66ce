/*
 * Saves an image as a PNG file at a path the user picks, and offers this as an action for a tool
 * window. savePicture asks for the path, encodes the image in memory and then hands the finished
 * bytes to the atomic writer. Failures leave it as exceptions, which the action's handler passes
 * through guarded.
 */
#include "scopewindow/PictureFile.h"

#include "files/AtomicFile.h"
#include "scopewindow/FileErrorText.h"
#include "widgets/FileDialog.h"
#include "widgets/Guard.h"
#include "widgets/PaintBox.h"

#include <QAction>
#include <QBuffer>
#include <QImage>

#include <stdexcept>

namespace ui {

void savePicture(QWidget *parent, const QImage &image, const QString &proposedName)
{
    const auto path = chooseFile(parent, {FileDialogMode::Save, QStringLiteral("Bild speichern"),
                                          proposedName, QStringLiteral("PNG-Bilder (*.png)"),
                                          QStringLiteral("png")});
    if (!path)
        return;
    // Encoded in full before the target is touched, so an image that cannot be encoded leaves an
    // existing file as it was.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw std::runtime_error(QStringLiteral("Speichern von '%1' fehlgeschlagen: das Bild ließ sich nicht als PNG schreiben")
                                     .arg(*path)
                                     .toStdString());
    try {
        // Going through UTF-16 keeps characters in the path that a local 8-bit encoding might
        // lose.
        files::writeFileAtomically(std::filesystem::path(path->toStdU16String()),
                                   std::string_view(png.constData(), std::size_t(png.size())),
                                   files::FifoOpen::FailWithoutReader);
    } catch (const files::FileError &error) {
        throw std::runtime_error(saveErrorText(error).toStdString());
    }
}

QAction *addSavePictureAction(QWidget &window, PaintBox &picture,
                              std::function<QString()> proposedName)
{
    auto *action = new QAction(QString::fromUtf8("Bild speichern…"), &window);
    action->setObjectName(QStringLiteral("savePicture"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    action->setShortcutContext(Qt::WindowShortcut);
    // The name is asked for at each trigger, so it fits what is shown then. The picture is
    // captured by reference and must live as long as the action can fire.
    QObject::connect(action, &QAction::triggered, &window, [&window, &picture, proposedName] {
        guarded([&] { savePicture(&window, picture.image(), proposedName()); });
    });
    // The window's list makes the shortcut work throughout the window; the picture's list feeds
    // its context menu.
    window.addAction(action);
    picture.addAction(action);
    picture.setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

} // namespace ui
