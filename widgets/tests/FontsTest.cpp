// The windows' captions are laid out for the widths of the faces they ask for. Without a
// metric-compatible substitute installed, a wider default face takes their place and the
// captions are cut; this test fails on such a machine.
#include "widgets/Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(DesignFonts, EachAskedFaceComesOutAsAMetricCompatibleFace)
{
    ui::substituteDesignFonts();
    struct Row {
        const char *asked;
        QStringList acceptable;
    };
    const Row rows[] = {
        {"MS Sans Serif", {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}},
        {"Arial", {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}},
        {"MS Serif", {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.asked);
        for (const bool bold : {false, true}) {
            QFont font(QString::fromLatin1(row.asked));
            font.setPixelSize(11);
            font.setBold(bold);
            const QString used = QFontInfo(font).family();
            EXPECT_TRUE(row.acceptable.contains(used))
                << row.asked << (bold ? " bold" : "") << " comes out as " << used.toStdString()
                << "; install the Liberation fonts (Debian: fonts-liberation2)";
        }
    }
}

} // namespace
