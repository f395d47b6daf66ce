// Cursors over a scope's drawing area. Hovering shows the sample under the pointer (index,
// time, A and B) in a readout over the status line; dragging with the left button shows
// Δt, 1/Δt, ΔA and ΔB between the press and the pointer, with two thin vertical lines.
// The lines are drawn by a transparent child widget over the picture, never into the
// paint box's image, so saved pictures and pixel tests see the record alone. When the
// pointer leaves the area the readout hides and the status line below shows again.
#pragma once

#include "ShownSamples.h"

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace ui {

class PaintBox;

class CursorOverlay : public QObject {
public:
    // `statusLine` is covered by the readout while the pointer is over the area.
    CursorOverlay(PaintBox &area, QLabel &statusLine, ScopeView view);

    // The readout's text, empty while it is hidden.
    QString readout() const;
    // Columns of the two lines while dragging, else nullopt.
    std::optional<std::pair<int, int>> lineColumns() const;
    // The widget the lines are drawn on.
    QWidget &lineLayer() const { return *m_lines; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hover(int x);
    void drag(int x);
    void leave();
    void showReadout(const QString &text);

    PaintBox &m_area;
    QLabel &m_statusLine;
    ScopeView m_view;
    QWidget *m_lines;
    QLabel *m_readout;
    std::optional<int> m_pressIndex;
};

// The readout texts, for the status line and the tests.
QString hoverText(const record::Record &shown, int index, bool channelB);
QString dragText(const record::Record &shown, int from, int to, bool channelB);

} // namespace ui
