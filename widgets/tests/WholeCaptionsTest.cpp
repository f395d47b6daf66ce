// A caption wider than the room a style leaves inside its button is drawn whole, spilling
// over the margins to the button's edges, under Linux's Fusion and under Windows' own style,
// which without it cuts the caption at its margins ("Stopp" on Borvis's 56-pixel button).
#include "widgets/WholeCaptions.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The caption's ink (black on the button's light face) in the `columns` leftmost columns,
// along the rows of the middle third, where the caption's letters stand.
int inkAtLeftEdge(const QImage &image, int columns)
{
    int count = 0;
    for (int y = image.height() / 3; y < 2 * image.height() / 3; ++y)
        for (int x = 0; x < columns; ++x)
            count += qGray(image.pixel(x, y)) < 64;
    return count;
}

// Borvis's "Stopp" button with a caption far wider than the button.
QImage drawnButton(QStyle *style)
{
    QPushButton button(QStringLiteral("Stopp Stopp"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    font.setBold(true);
    button.setFont(font);
    button.setStyle(style);
    button.resize(56, 36);
    return button.grab().toImage();
}

TEST(WholeCaptions, ACaptionWiderThanItsRoomReachesTheButtonsEdgesUnderEachStyle)
{
    for (const char *name : {"Fusion", "Windows"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QStyle> style(ui::wholeCaptionStyle(QStyleFactory::create(QString::fromLatin1(name))));
        EXPECT_GT(inkAtLeftEdge(drawnButton(style.get()), 2), 0);
    }
    // The fault it mends: Windows' style alone cuts the caption short of the edge.
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    EXPECT_EQ(inkAtLeftEdge(drawnButton(windows.get()), 2), 0);
}

// The caption of an option button stands the given gap right of its round box, where the base
// style lays the button out.
TEST(WholeCaptions, AnOptionButtonsCaptionStandsTheGapFromItsBox)
{
    QObject owner;
    QRadioButton button(QStringLiteral("75ms/T."));
    button.resize(61, 17);
    for (const int gap : {2, 9}) {
        SCOPED_TRACE(gap);
        button.setStyle(ui::captionGapStyle(gap, &owner));
        QStyleOptionButton option;
        option.initFrom(&button);
        const QRect box = button.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &button);
        const QRect caption = button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
        EXPECT_EQ(caption.left() - box.right() - 1, gap);
    }
}

} // namespace
