#include "widgets/FreePlace.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace ui {
namespace {

enum class Side { Right, Below, Left, Elsewhere };

// How far a place is from the main window, in the order it is wanted: the side, then the
// distance from it, then the distance along it.
std::tuple<Side, int, int, int, int> rank(const QRect &rect, const QRect &main)
{
    if (rect.left() > main.right())
        return {Side::Right, rect.left() - main.right(), std::abs(rect.top() - main.top()), rect.top(), rect.left()};
    if (rect.top() > main.bottom())
        return {Side::Below, rect.top() - main.bottom(), std::abs(rect.left() - main.left()), rect.top(), rect.left()};
    if (rect.right() < main.left())
        return {Side::Left, main.left() - rect.right(), std::abs(rect.top() - main.top()), rect.top(), rect.left()};
    const QPoint apart = rect.center() - main.center();
    return {Side::Elsewhere, apart.manhattanLength(), 0, rect.top(), rect.left()};
}

long long area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : (long long)rect.width() * rect.height();
}

// How much of the other windows a place covers; the main window's controls count double,
// being what the user works with.
long long coveredArea(const QRect &rect, const QRect &main, const std::vector<QRect> &taken)
{
    long long covered = 2 * area(rect.intersected(main));
    for (const QRect &other : taken)
        covered += area(rect.intersected(other));
    return covered;
}

} // namespace

bool isFree(const QRect &rect, const QRect &main, const std::vector<QRect> &taken, const QRect &screen)
{
    if (!screen.contains(rect) || rect.intersects(main))
        return false;
    return std::none_of(taken.begin(), taken.end(), [&](const QRect &other) { return rect.intersects(other); });
}

std::optional<QPoint> freePlace(const QRect &main, const std::vector<QRect> &taken, QSize size, const QRect &screen)
{
    if (size.width() > screen.width() || size.height() > screen.height())
        return std::nullopt;
    // A free place that is nearest the main window touches, a gap apart, an edge of the
    // main window, of another window or of the screen: those edges are the candidates.
    std::vector<int> xs{screen.left(), screen.right() + 1 - size.width()};
    std::vector<int> ys{screen.top(), screen.bottom() + 1 - size.height()};
    std::vector<QRect> edges{main};
    edges.insert(edges.end(), taken.begin(), taken.end());
    for (const QRect &edge : edges) {
        xs.insert(xs.end(), {edge.right() + 1 + kWindowGap, edge.left(), edge.left() - kWindowGap - size.width()});
        ys.insert(ys.end(), {edge.top(), edge.bottom() + 1 + kWindowGap, edge.top() - kWindowGap - size.height()});
    }

    std::optional<QRect> best;
    long long bestCovered = 0;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect rect(QPoint(x, y), size);
            if (!screen.contains(rect))
                continue;
            const long long covered = coveredArea(rect, main, taken);
            if (!best || covered < bestCovered || (covered == bestCovered && rank(rect, main) < rank(*best, main))) {
                best = rect;
                bestCovered = covered;
            }
        }
    }
    return best->topLeft();
}

} // namespace ui
