#include "shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace ui {
namespace {

QLocale localeOf(portadvice::Language language)
{
    return language == portadvice::Language::German ? QLocale(QLocale::German, QLocale::Germany)
                                                    : QLocale(QLocale::English, QLocale::UnitedStates);
}

// Where Qt's translations are: Qt's own folder, or a "translations" folder beside the
// program where an installer puts them with its private copy of Qt.
QStringList translationFolders()
{
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
}

} // namespace

bool useWindowLanguage(portadvice::Language language)
{
    // One translator for the program's life: the application keeps a pointer to it.
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    const QLocale locale = localeOf(language);
    // Dates and sizes in the file dialog follow the same language as its words.
    QLocale::setDefault(locale);
    // Qt's texts are written in English: without a translator they stay so.
    if (language == portadvice::Language::English)
        return true;
    for (const QString &folder : translationFolders()) {
        if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return QCoreApplication::installTranslator(&translator);
    }
    return false;
}

} // namespace ui
