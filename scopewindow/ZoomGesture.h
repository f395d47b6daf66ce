// The zoom gestures over a drawing area: a drag with Shift held marks a range of columns
// with a rubber band, and the wheel zooms in or out around the pointer. A drag without
// Shift is left to whatever else watches the area (the cursors), so the gesture is
// installed after them and sees the events first. What a zoom means is the owner's: it
// gets the range of columns, or the column under the pointer and the factor.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QRubberBand;
class QWidget;

namespace ui {

class ZoomGesture : public QObject {
public:
    // The rubber band spans rows top .. top + height - 1 of the area.
    ZoomGesture(QWidget &area, int top, int height);

    // A Shift drag was released over columns from .. to (from < to).
    std::function<void(int fromColumn, int toColumn)> onRange;
    // The wheel turned over `column`: the span shown is to be multiplied by `factor`
    // (below 1 zooms in).
    std::function<void(int column, double factor)> onWheel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBand(int column);

    QWidget &m_area;
    int m_top;
    int m_height;
    QRubberBand *m_band;
    std::optional<int> m_pressColumn;
};

// The factor of one wheel step: a notch in zooms to 80 % of the span, a notch out back.
inline constexpr double kWheelStepFactor = 0.8;

} // namespace ui
