/*
 * Saves a PaintBox's picture as PNG, from an action that a window and its picture share.
 * Triggering it asks for a path and writes the file; a failure is thrown as an exception, which
 * guarded() shows as a message.
 */
#include "PictureFile.h"

#include "FileDialog.h"
#include "Guard.h"
#include "PaintBox.h"

#include <QAction>
#include <QImage>
#include <QSaveFile>

#include <stdexcept>

namespace ui {

void savePicture(QWidget *parent, const QImage &image, const QString &proposedName)
{
    const auto path = chooseFile(parent, {FileDialogMode::Save, QStringLiteral("Bild speichern"),
                                          proposedName, QStringLiteral("PNG-Bilder (*.png)"),
                                          QStringLiteral("png")});
    // No path means the dialog was cancelled, which is not an error.
    if (!path)
        return;
    // QSaveFile writes beside the target and renames it into place on commit.
    QSaveFile file(*path);
    // The order matters: commit() runs only after a complete write, so a failed save leaves an
    // existing target as it was.
    const bool saved = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
    if (!saved)
        throw std::runtime_error(QStringLiteral("Speichern von '%1' fehlgeschlagen: %2")
                                     .arg(*path, file.errorString())
                                     .toStdString());
}

QAction *addSavePictureAction(QWidget &window, PaintBox &picture,
                              std::function<QString()> proposedName)
{
    auto *action = new QAction(QString::fromUtf8("Bild speichern…"), &window);
    action->setObjectName(QStringLiteral("savePicture"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    action->setShortcutContext(Qt::WindowShortcut);
    // proposedName is copied because the lambda outlives this call, and is called at each trigger,
    // so the name is current. The picture is held by reference and must live as long as the action
    // can fire.
    QObject::connect(action, &QAction::triggered, &window, [&window, &picture, proposedName] {
        guarded([&] { savePicture(&window, picture.image(), proposedName()); });
    });
    // The window needs the action for the shortcut, the picture for its context menu.
    window.addAction(action);
    picture.addAction(action);
    picture.setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

} // namespace ui
