// The letters of a caption in the windows' small faces stand apart, drawn on a control and
// into a picture: a run of zeros ("100us/T.") shows as that many zeros, not as one blot,
// whichever face stands in for the one asked for. Runs on Linux and on Windows (Wine).
#include "widgets/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

// The number of separate groups of columns that hold ink in `image`: pixels near black.
// Smoothing greys the columns where two letters meet; only a black one joins them.
int inkGroups(const QImage &image)
{
    int groups = 0;
    bool inInk = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 100;
        groups += ink && !inInk;
        inInk = ink;
    }
    return groups;
}

QFont captionFont(const char *family, bool bold)
{
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

TEST(CaptionLetters, ARunOfZerosShowsEachZeroOnAControlAndInAPicture)
{
    ui::substituteDesignFonts();
    const QString zeros = QStringLiteral("00000");
    for (const char *family : {"Arial", "MS Sans Serif"}) {
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(std::string(family) + (bold ? " bold" : ""));
            QLabel label(zeros);
            label.setFont(captionFont(family, bold));
            label.setStyleSheet(QStringLiteral("background: white; color: black"));
            label.adjustSize();
            EXPECT_EQ(inkGroups(label.grab().toImage()), zeros.size()) << "on a control";

            QImage picture(80, 20, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.setFont(captionFont(family, bold));
            painter.setPen(Qt::black);
            painter.drawText(4, 15, zeros);
            painter.end();
            EXPECT_EQ(inkGroups(picture), zeros.size()) << "in a picture";
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    // Windows' offscreen platform knows no fonts; the system's own draws text into images
    // and onto controls not shown, without a display.
    qputenv("QT_QPA_PLATFORM", "windows");
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
