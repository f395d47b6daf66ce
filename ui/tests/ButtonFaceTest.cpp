// The widest captions of the windows' push buttons fit on their faces under the styles the
// programs meet: Linux's Fusion and Windows' own, whose margins alone would cut "Stopp".
#include "ButtonFace.h"
#include "Fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Caption {
    const char *text;
    int width, height;   // the button's, in pixels
    int fontPx;          // bold, in the windows' face
};

// Per window the buttons with the least room around their caption.
constexpr Caption kCaptions[] = {
    {"Stopp", 56, 36, 19},   // Borvis
    {"Start", 56, 36, 19},   // Borvis
    {"Start", 61, 36, 19},   // Tarnel
    {"Ext", 41, 31, 11},     // both scopes' external trigger
    {"A", 26, 31, 19},       // the chosen trigger source
    {"+", 31, 31, 19},       // the offsets' steps
};

TEST(ButtonFace, WidestCaptionsFitTheirButtonsUnderEachStyle)
{
    ui::substituteDesignFonts();
    for (const char *styleName : {"Fusion", "Windows"}) {
        SCOPED_TRACE(styleName);
        const std::unique_ptr<QStyle> style(ui::wholeButtonFaceStyle(QStyleFactory::create(QString::fromLatin1(styleName))));
        ASSERT_TRUE(style);
        for (const Caption &caption : kCaptions) {
            SCOPED_TRACE(caption.text);
            QPushButton button(QString::fromLatin1(caption.text));
            QFont font(QStringLiteral("MS Sans Serif"));
            font.setPixelSize(caption.fontPx);
            font.setBold(true);
            button.setFont(font);
            button.setStyle(style.get());
            button.resize(caption.width, caption.height);
            QStyleOptionButton option;
            option.initFrom(&button);
            option.text = button.text();
            const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(button.text()), room.width());
            EXPECT_TRUE(QRect(QPoint(0, 0), button.size()).contains(room));
        }
    }
}

} // namespace
