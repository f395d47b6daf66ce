#include "widgets/Fonts.h"

#include <QFont>
#include <QStringList>

#ifdef _WIN32
#include <QFontDatabase>
#include <QGuiApplication>
#endif

namespace ui {

void substituteDesignFonts()
{
    // Faces with Arial's widths under their usual free names.
    const QStringList narrowSans{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), narrowSans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), narrowSans.mid(1));
    QFont::insertSubstitutions(QStringLiteral("MS Serif"),
                               {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                QStringLiteral("Nimbus Roman")});
#ifdef _WIN32
    // Windows' classic text engine draws the free stand-ins at the windows' small sizes
    // unsmoothed, as their tables ask, with hinted letters on unhinted widths: neighbours
    // run into each other ("100us/T.", "Mittelwert"). Without horizontal hinting Qt takes
    // DirectWrite, which draws them smoothed at the widths the captions are laid out for.
    // Every widget's and picture's font takes the preference from the application's.
    // Where Arial itself is there, the classic engine draws it as it was made for.
    if (!QFontDatabase::hasFamily(QStringLiteral("Arial"))) {
        QFont font = QGuiApplication::font();
        font.setHintingPreference(QFont::PreferVerticalHinting);
        QGuiApplication::setFont(font);
    }
#endif
}

} // namespace ui
