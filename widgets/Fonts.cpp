#include "widgets/Fonts.h"

#include <QFont>
#include <QStringList>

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
}

} // namespace ui
