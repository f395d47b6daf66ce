// Two vertical cursor lines over a drawing area. A drag with the left button sets them, one
// at the press and one at the pointer; they stay after the release, and a click without a
// drag clears them. Their positions are kept in the caller's units (a sample index, a
// frequency) and placed through its scale, so that they follow what is drawn when the
// scale changes. The lines are drawn by a transparent child widget over the area, never
// into its picture, so saved pictures and pixel tests see the drawing alone.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace ui {

class CursorPair : public QObject {
public:
    struct Scale {
        std::function<double(int column)> valueAt;
        std::function<int(double value)> columnOf;
        // Whether a press may set cursors now (there is something drawn to measure).
        std::function<bool()> available = [] { return true; };
    };

    CursorPair(QWidget &area, Scale scale);

    // Value at the press and at the other end, while dragging and after the release.
    std::optional<std::pair<double, double>> values() const { return m_values; }
    // Columns of the two lines while they are shown.
    std::optional<std::pair<int, int>> lineColumns() const;
    void clear();
    // Places the lines anew after the scale has changed.
    void rescale();
    QWidget &lineLayer() const { return *m_lines; }

    // The column under the pointer, while it is over the area.
    std::optional<int> hoverColumn() const { return m_hoverColumn; }

    // The cursors were set, moved or cleared, or the pointer moved over the area or left
    // it: whatever shows their values is due for an update.
    std::function<void()> onChanged;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed();

    QWidget &m_area;
    Scale m_scale;
    QWidget *m_lines;
    std::optional<std::pair<double, double>> m_values;
    std::optional<int> m_hoverColumn;
    std::optional<int> m_pressColumn;   // while the left button is down
    bool m_dragged = false;
};

} // namespace ui
