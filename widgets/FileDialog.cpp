#include "widgets/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace ui {
namespace {

class QtFileChooser : public FileChooser {
public:
    std::optional<QString> choose(QWidget *parent, const FileRequest &request,
                                  const QString &folder) override
    {
        QFileDialog dialog(parent, request.title, folder, request.filter);
        // Qt's own dialog, not the desktop's: the same on every platform, and its parts can
        // be reached (the file-name field below).
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const bool save = request.mode == FileDialogMode::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(request.suffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        if (!request.proposedName.isEmpty())
            dialog.selectFile(QDir(folder).filePath(request.proposedName));
        // The dialog moves the focus while it sets itself up; take it for the name field
        // once the dialog's event loop runs.
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                name->setFocus(Qt::OtherFocusReason);
                name->selectAll();
            }
        });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

QtFileChooser g_qtChooser;
FileChooser *g_chooser = &g_qtChooser;
QString g_lastFolder;

} // namespace

QString lastFolder()
{
    return g_lastFolder.isEmpty() ? QDir::homePath() : g_lastFolder;
}

std::optional<QString> chooseFile(QWidget *parent, const FileRequest &request)
{
    std::optional<QString> path = g_chooser->choose(parent, request, lastFolder());
    if (path)
        g_lastFolder = QFileInfo(*path).absolutePath();
    return path;
}

void setFileChooser(FileChooser *chooser)
{
    g_chooser = chooser ? chooser : &g_qtChooser;
}

} // namespace ui
