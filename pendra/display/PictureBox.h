// A picture box that holds one filled rectangle (the bar) at its top left. The bar's width
// is kept in twips, as the poll computes it, and shown in pixels at the screen's logical
// DPI; whatever reaches past the box's inner edge is cut off.
#pragma once

#include <QFrame>

namespace pendra {

class PictureBox : public QFrame {
public:
    // `shapeName` names the bar widget; the bar starts `shapeWidthTwips` wide.
    PictureBox(const QString &shapeName, int shapeHeightTwips, float shapeWidthTwips,
               QWidget *parent);

    void setShapeWidthTwips(float widthTwips);
    float shapeWidthTwips() const { return m_shapeWidthTwips; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeShape();

    QWidget *m_inside;   // the drawing area inside the border; clips the bar
    QWidget *m_shape;
    int m_shapeHeightTwips;
    float m_shapeWidthTwips;
};

} // namespace pendra
