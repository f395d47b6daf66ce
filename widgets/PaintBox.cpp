#include "widgets/PaintBox.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace ui {
namespace {

// floor(numerator / denominator) for a positive denominator.
template <typename Integer>
long long floorDivide(Integer numerator, long long denominator)
{
    Integer quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return (long long)quotient;
}

} // namespace

PaintBox::PaintBox(QSize size, QColor empty, QWidget *parent)
    : QWidget(parent), m_size(size), m_empty(empty.rgb())
{
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage &PaintBox::canvas() const
{
    if (m_image.isNull()) {
        m_image = QImage(m_size, QImage::Format_RGB32);
        m_image.fill(m_empty);
    }
    return m_image;
}

void PaintBox::clear()
{
    // Nothing drawn yet: the area is empty as it is.
    if (!m_image.isNull())
        m_image.fill(m_empty);
    update();
}

void PaintBox::lineTo(int x, int y)
{
    const long long x0 = m_penPosition.x(), y0 = m_penPosition.y();
    const long long dx = x - x0, dy = y - y0;
    m_penPosition = {x, y};
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0)
        return;

    // Step along the longer axis; the other coordinate is the rounded exact value, so the
    // pixels are the same whatever part of the line lies inside the area. Only the steps
    // whose long-axis coordinate is inside are visited, so far-off lines cost nothing.
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const long long start = alongX ? x0 : y0;
    const long long direction = (alongX ? dx : dy) > 0 ? 1 : -1;
    const long long extent = alongX ? m_size.width() : m_size.height();
    // Steps t in [0, steps) whose coordinate start + direction * t lies in [0, extent).
    long long first = 0, last = steps - 1;
    if (direction > 0) {
        first = std::max(first, -start);
        last = std::min(last, extent - 1 - start);
    } else {
        first = std::max(first, start - (extent - 1));
        last = std::min(last, start);
    }
    const long long minorStart = alongX ? y0 : x0;
    const long long minorDelta = alongX ? dy : dx;
    const long long minorExtent = alongX ? m_size.height() : m_size.width();
    // 2 * minorDelta * t + steps needs 128 bits only for lines of more than 2^30 pixels.
    const bool fitsIn64Bits = std::llabs(minorDelta) < (1LL << 30) && steps < (1LL << 31);
    // One pointer for the whole line: scanLine() checks for sharing on every call.
    QImage &image = canvas();
    QRgb *const pixels = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype rowPixels = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (long long t = first; t <= last; ++t) {
        const long long major = start + direction * t;
        const long long minor = minorStart +
            (fitsIn64Bits ? floorDivide(2 * minorDelta * t + steps, 2 * steps)
                          : floorDivide(__int128(2) * minorDelta * t + steps, 2 * steps));
        if (minor < 0 || minor >= minorExtent)
            continue;
        const long long x = alongX ? major : minor;
        const long long y = alongX ? minor : major;
        pixels[y * rowPixels + x] = m_pen;
    }
    update();
}

void PaintBox::fillSpan(int left, int top, int right, int bottom, QRgb color)
{
    QImage &image = canvas();
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    if (right <= left)
        return;
    for (int y = top; y < bottom; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(row + left, row + right, color);
    }
}

void PaintBox::rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    fillSpan(left, top, right, bottom, m_brush);
    fillSpan(left, top, right, top + 1, m_pen);
    fillSpan(left, bottom - 1, right, bottom, m_pen);
    fillSpan(left, top, left + 1, bottom, m_pen);
    fillSpan(right - 1, top, right, bottom, m_pen);
    update();
}

void PaintBox::paintWith(const std::function<void(QPainter &)> &draw)
{
    {
        QPainter painter(&canvas());
        draw(painter);
    }
    update();
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(event->rect(), QColor(m_empty));
    else
        painter.drawImage(0, 0, m_image);
}

} // namespace ui
