#include "FreePlace.h"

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

} // namespace

bool isFree(const QRect &rect, const QRect &main, const std::vector<QRect> &taken, const QRect &screen)
{
    if (!screen.contains(rect) || rect.intersects(main))
        return false;
    return std::none_of(taken.begin(), taken.end(), [&](const QRect &other) { return rect.intersects(other); });
}

std::optional<QPoint> freePlace(const QRect &main, const std::vector<QRect> &taken, QSize size, const QRect &screen)
{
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
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect rect(QPoint(x, y), size);
            if (isFree(rect, main, taken, screen) && (!best || rank(rect, main) < rank(*best, main)))
                best = rect;
        }
    }
    if (!best)
        return std::nullopt;
    return best->topLeft();
}

} // namespace ui
