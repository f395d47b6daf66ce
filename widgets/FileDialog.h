// The save and open dialogs of the scopes, through one seam so that tests can script the
// user's choice. The real dialog is Qt's own (the same on every desktop), opens in the
// folder used last in this run (the user's home at first) with the proposed name in its
// file-name field, which has the focus: a typed full path and Enter choose that path.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace ui {

enum class FileDialogMode { Save, Open };

struct FileRequest {
    FileDialogMode mode = FileDialogMode::Save;
    QString title;          // "Aufnahme speichern", ...
    QString proposedName;   // file name only, e.g. "tarnel-2026-12-16-145502.csv"
    QString filter;         // "CSV-Dateien (*.csv)"
    QString suffix;         // appended when the typed name has none, e.g. "csv"
    bool confirmOverwrite = true;   // false where an existing file is appended to, not replaced
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen absolute path, or nullopt when the user cancelled. `folder` is where the
    // dialog opens.
    virtual std::optional<QString> choose(QWidget *parent, const FileRequest &request,
                                          const QString &folder) = 0;
};

// Asks through the chooser in place; a chosen path's folder becomes the last folder.
std::optional<QString> chooseFile(QWidget *parent, const FileRequest &request);
// The folder the next dialog opens in.
QString lastFolder();
// Routes every dialog to `chooser` (tests); nullptr restores Qt's dialog.
void setFileChooser(FileChooser *chooser);

} // namespace ui
