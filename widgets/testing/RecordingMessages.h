// Records the message boxes a test's handlers show instead of showing them. Installed for
// the lifetime of the object. `onShow` runs while a box counts as open, so a test can
// check what happens then (timer ticks, say).
#pragma once

#include "widgets/Messages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ui {

struct RecordedMessage {
    MessageIcon icon;
    QString title;
    QString text;
};

class RecordingMessages : public MessagePresenter {
public:
    RecordingMessages() { setMessagePresenter(this); }
    ~RecordingMessages() override { setMessagePresenter(nullptr); }

    void present(MessageIcon icon, const QString &title, const QString &text) override
    {
        shown.push_back({icon, title, text});
        if (onShow)
            onShow();
    }

    QStringList texts() const
    {
        QStringList all;
        for (const RecordedMessage &message : shown)
            all << message.text;
        return all;
    }

    std::vector<RecordedMessage> shown;
    std::function<void()> onShow;
};

} // namespace ui
