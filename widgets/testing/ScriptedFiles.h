// Answers the scopes' file dialogs from a script instead of showing them, and records what
// each dialog was asked. Installed for the lifetime of the object.
#pragma once

#include "widgets/FileDialog.h"

#include <QAction>

#include <deque>
#include <optional>
#include <vector>

namespace ui {

struct AskedFile {
    FileRequest request;
    QString folder;
};

class ScriptedFiles : public FileChooser {
public:
    ScriptedFiles() { setFileChooser(this); }
    ~ScriptedFiles() override { setFileChooser(nullptr); }

    std::optional<QString> choose(QWidget *, const FileRequest &request,
                                  const QString &folder) override
    {
        asked.push_back({request, folder});
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Triggers `action` (save, open, ...) with its dialog answering `path`.
    void answer(QAction *action, const QString &path)
    {
        answers = {path};
        action->trigger();
    }

    // nullopt stands for Cancel.
    std::deque<std::optional<QString>> answers;
    std::vector<AskedFile> asked;
};

} // namespace ui
