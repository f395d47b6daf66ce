// Where a tool window goes beside its main window: the sides in their order, stacking on a
// side before moving away from the main window, and what it covers when the screen is full.
#include "widgets/FreePlace.h"

#include <gtest/gtest.h>

namespace {

using ui::kWindowGap;

const QRect kScreen(0, 0, 1280, 1024);

TEST(FreePlace, TakesTheNearestFreeSideInTheOrderRightBelowLeft)
{
    const QRect scope(183, 108, 531, 444);
    const QSize tool(300, 200);
    const int rightOfScope = scope.right() + 1 + kWindowGap;
    const int belowScope = scope.bottom() + 1 + kWindowGap;
    const struct {
        const char *name;
        QRect main;
        std::vector<QRect> taken;
        std::optional<QPoint> expected;
    } cases[] = {
        {"right of the main window, level with its top", scope, {}, QPoint(rightOfScope, scope.top())},
        {"under the window already on the right",
         scope,
         {QRect(QPoint(rightOfScope, scope.top()), tool)},
         QPoint(rightOfScope, scope.top() + tool.height() + kWindowGap)},
        {"below when the right side is full",
         scope,
         {QRect(rightOfScope, 0, 1280 - rightOfScope, 1024)},
         QPoint(scope.left(), belowScope)},
        {"left when right and below are full",
         QRect(700, 500, 500, 400),
         {QRect(1208, 0, 72, 1024), QRect(0, 908, 1280, 116)},
         QPoint(700 - kWindowGap - tool.width(), 500)},
        {"right, moved up to stay on the screen",
         QRect(100, 900, 400, 100), {}, QPoint(100 + 400 + kWindowGap, 1024 - tool.height())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QPoint> place = ui::freePlace(c.main, c.taken, tool, kScreen);
        EXPECT_EQ(place, c.expected);
        if (place) {
            const QRect placed(*place, tool);
            EXPECT_TRUE(ui::isFree(placed, c.main, c.taken, kScreen));
        }
    }
    EXPECT_EQ(ui::freePlace(scope, {}, QSize(1300, 200), kScreen), std::nullopt) << "wider than the screen";
}

TEST(FreePlace, WhereNothingIsFreeItCoversLeastAndAnotherToolWindowRatherThanTheMainWindow)
{
    // Only a strip under the main window is left: as much of it as the screen allows.
    EXPECT_EQ(ui::freePlace(QRect(0, 0, 1280, 900), {}, QSize(300, 200), kScreen), QPoint(0, 1024 - 200));
    // The strip holds one tool window already; the next goes over that one.
    const QRect main(0, 0, 1280, 700);
    const std::vector<QRect> taken{QRect(0, 708, 300, 200)};
    EXPECT_EQ(ui::freePlace(main, taken, QSize(1280, 300), kScreen), QPoint(0, 1024 - 300));
}

TEST(FreePlace, AFreePlaceIsOnTheScreenAndClearOfEveryWindow)
{
    const QRect main(183, 108, 531, 444);
    const std::vector<QRect> taken{QRect(722, 108, 200, 100)};
    const struct {
        QRect rect;
        bool free;
    } cases[] = {
        {QRect(722, 216, 200, 100), true},
        {QRect(722, 207, 200, 100), false},    // one row into the other window
        {QRect(713, 300, 200, 100), false},    // one column into the main window
        {QRect(714, 300, 200, 100), true},     // just beside it
        {QRect(1100, 300, 200, 100), false},   // beyond the screen's right edge
        {QRect(0, 600, 200, 100), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::isFree(c.rect, main, taken, kScreen), c.free) << c.rect.x() << "," << c.rect.y();
}

} // namespace
