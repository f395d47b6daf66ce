/*
 * Filters the area's events and turns Shift drags and wheel turns into calls of onRange and
 * onWheel. A set m_pressColumn means a drag is under way, from press to release. Events used by a
 * gesture return true and go no further; the others pass on to the area and its other filters.
 */
#include "scopewindow/ZoomGesture.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <utility>

namespace ui {
namespace {

// A drag shorter than this is a click, which zooms nowhere.
constexpr int kClickSlopPixels = 2;
// Qt gives wheel angles in eighths of a degree, so a delta of 120 is 15 degrees, one notch.
constexpr double kDegreesPerNotch = 15;

int columnOf(const QMouseEvent *event)
{
    // Floor, not a plain cast: a drag can leave the area on the left, and -0.5 must become column
    // -1, not 0.
    return int(std::floor(event->position().x()));
}

} // namespace

ZoomGesture::ZoomGesture(QWidget &area, int top, int height)
    : QObject(&area), m_area(area), m_top(top), m_height(height),
      m_band(new QRubberBand(QRubberBand::Rectangle, &area))
{
    m_band->setObjectName(QStringLiteral("zoomBand"));
    area.installEventFilter(this);
}

void ZoomGesture::showBand(int column)
{
    // Needs m_pressColumn set. Both end columns belong to the band, so a fresh press shows it one
    // pixel wide.
    const int from = std::min(*m_pressColumn, column), to = std::max(*m_pressColumn, column);
    m_band->setGeometry(from, m_top, to - from + 1, m_height);
    m_band->show();
}

bool ZoomGesture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_area)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ShiftModifier))
            return false;
        m_pressColumn = columnOf(mouse);
        showBand(*m_pressColumn);
        return true;
    }
    case QEvent::MouseMove:
        // Shift counts only at the press; letting go of it later does not end the drag.
        if (!m_pressColumn)
            return false;
        showBand(columnOf(static_cast<QMouseEvent *>(event)));
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressColumn || mouse->button() != Qt::LeftButton)
            return false;
        // Cleared before onRange is called, so the drag is already over when the owner's handler
        // runs.
        const int from = std::exchange(m_pressColumn, std::nullopt).value();
        const int to = columnOf(mouse);
        m_band->hide();
        // From column 100, a release at 102 is still a click, while 103 reports 100 to 103.
        if (std::abs(to - from) > kClickSlopPixels && onRange)
            onRange(std::min(from, to), std::max(from, to));
        return true;
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // One notch in gives 0.8, one out 1.25; finer wheels give fractions of a notch, half of
        // one about 0.894.
        const double notches = wheel->angleDelta().y() / 8.0 / kDegreesPerNotch;
        if (notches == 0 || !onWheel)
            return false;
        onWheel(int(std::floor(wheel->position().x())), std::pow(kWheelStepFactor, notches));
        return true;
    }
    default:
        return false;
    }
}

} // namespace ui
