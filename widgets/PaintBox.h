// A drawing area that keeps its picture in an off-screen image of its own size. The
// drawing methods draw into the image at once; a repaint only copies the image to the
// screen, so the picture survives being covered. The image is made at the first drawing:
// until then the area paints its empty colour, and a window opens without waiting for it. Coordinates are pixels of the box,
// origin at the top left; whatever falls outside is cut off at the edge.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

class QPainter;

namespace ui {

class PaintBox : public QWidget {
public:
    // `empty` is what the area shows before anything is drawn and after clear().
    PaintBox(QSize size, QColor empty, QWidget *parent = nullptr);

    void setPenColor(QColor color) { m_pen = color.rgb(); }
    void setBrushColor(QColor color) { m_brush = color.rgb(); }

    // Clears the whole area to its empty colour.
    void clear();
    void moveTo(int x, int y) { m_penPosition = {x, y}; }
    // A one-pixel line from the pen position to (x, y), without the end point itself; the
    // pen position moves to (x, y). Consecutive lines thus join without double pixels.
    void lineTo(int x, int y);
    // Fills left..right-1 by top..bottom-1 with the brush and frames it with the pen.
    void rectangle(int left, int top, int right, int bottom);
    // Whatever else a picture needs, such as text: `draw` paints on the image.
    void paintWith(const std::function<void(QPainter &)> &draw);

    const QImage &image() const { return canvas(); }
    QColor pixelColor(int x, int y) const { return canvas().pixelColor(x, y); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fillSpan(int left, int top, int right, int bottom, QRgb color);
    // The image, made and filled with the empty colour when first asked for.
    QImage &canvas() const;

    QSize m_size;
    mutable QImage m_image;
    QRgb m_empty;
    QRgb m_pen = qRgb(0, 0, 0);
    QRgb m_brush = qRgb(255, 255, 255);
    QPoint m_penPosition;
};

} // namespace ui
