// Time cursors over a scope's drawing area. Hovering shows the sample under the pointer
// (index, time, A and B) in a readout over the status line; dragging with the left button
// sets two cursor lines (CursorPair) at the press and the pointer, which stay after the
// release until a click clears them. While they are shown the readout holds Δt, 1/Δt, ΔA
// and ΔB between them, also when the pointer is elsewhere, and follows new captures and
// scrolling; without them it hides when the pointer leaves the area and the status line
// below shows again.
#pragma once

#include "scopewindow/ShownSamples.h"

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace ui {

class CursorPair;
class PaintBox;

class CursorOverlay : public QObject {
public:
    // `statusLine` is covered by the readout while it shows.
    CursorOverlay(PaintBox &area, QLabel &statusLine, ScopeView view);

    // The readout's text, empty while it is hidden.
    QString readout() const;
    // Columns of the two lines while they are shown, else nullopt.
    std::optional<std::pair<int, int>> lineColumns() const;
    // The widget the lines are drawn on.
    QWidget &lineLayer() const;

    // After a capture, an opened file or a scroll: the lines move with their samples and
    // the readout shows the new values; without a record the cursors go.
    void shownChanged();

private:
    // The readout for the cursors, else for the sample under the pointer, else none.
    void updateReadout();
    bool channelB() const;

    ScopeView m_view;
    CursorPair *m_pair;
    QLabel *m_readout;
};

// The readout texts, for the status line and the tests.
QString hoverText(const record::Record &shown, int index, bool channelB);
QString dragText(const record::Record &shown, int from, int to, bool channelB);

} // namespace ui
