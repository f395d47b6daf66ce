// Qt's own texts in the windows' language, whatever the desktop's: CTest runs this once
// under an English and once under a German desktop locale, and each time the scopes' save
// dialog -- Qt's own, as every window opens it -- speaks German, and the panel's English.
#include "shell/Translations.h"
#include "widgets/FileDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>

namespace {

struct DialogTexts {
    QStringList buttons;
    QString nameLabel;
    QString typeLabel;
};

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Opens the save dialog as the scopes do, reads its texts and cancels it.
DialogTexts saveDialogTexts()
{
    DialogTexts texts;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
            texts.buttons << withoutMnemonic(button->text());
        texts.nameLabel = withoutMnemonic(dialog->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text());
        texts.typeLabel = withoutMnemonic(dialog->findChild<QLabel *>(QStringLiteral("fileTypeLabel"))->text());
        dialog->reject();
    });
    poll.start();
    // Never hang: a dialog still open after the deadline is cancelled and the test fails.
    QTimer::singleShot(10'000, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    ui::chooseFile(nullptr, {ui::FileDialogMode::Save, QStringLiteral("Aufnahme speichern"),
                             QStringLiteral("tarnel.csv"), QStringLiteral("CSV-Dateien (*.csv)"),
                             QStringLiteral("csv")});
    return texts;
}

TEST(WindowLanguageTest, QtsDialogsSpeakTheWindowsLanguageNotTheDesktops)
{
    std::cout << "desktop locale: " << QLocale::system().name().toStdString() << '\n';
    struct Case {
        const char *name;
        portadvice::Language language;
        std::string buttons;
        std::string nameLabel;
        std::string typeLabel;
    };
    const Case cases[] = {
        {"scopes", portadvice::Language::German, "Speichern, Abbrechen", "Dateiname:", "Dateien des Typs:"},
        {"panel", portadvice::Language::English, "Save, Cancel", "File name:", "Files of type:"},
        // Back again: the second language replaces the first.
        {"scopes again", portadvice::Language::German, "Speichern, Abbrechen", "Dateiname:", "Dateien des Typs:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ui::useWindowLanguage(c.language));
        const DialogTexts texts = saveDialogTexts();
        EXPECT_EQ(texts.buttons.join(QStringLiteral(", ")).toStdString(), c.buttons);
        EXPECT_EQ(texts.nameLabel.toStdString(), c.nameLabel);
        EXPECT_EQ(texts.typeLabel.toStdString(), c.typeLabel);
    }
}

} // namespace
