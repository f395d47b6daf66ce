/*
 * Shows a length in twips as a filled bar. The bar is a child of an inner widget that fills the
 * frame's contents, and Qt clips a child to its parent; a resize changes only that inner widget,
 * while a new width places the bar again.
 */
#include "pendra/display/PictureBox.h"

#include "pendra/core/Panel.h"

namespace pendra {
namespace {

QWidget *filledArea(QWidget *parent, QPalette::ColorRole role)
{
    auto *area = new QWidget(parent);
    area->setBackgroundRole(role);
    area->setAutoFillBackground(true);
    return area;
}

} // namespace

PictureBox::PictureBox(const QString &shapeName, int shapeHeightTwips, float shapeWidthTwips,
                       QWidget *parent)
    : QFrame(parent),
      m_inside(filledArea(this, QPalette::Base)),
      m_shape(filledArea(m_inside, QPalette::Text)),
      m_shapeHeightTwips(shapeHeightTwips),
      m_shapeWidthTwips(shapeWidthTwips)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_shape->setObjectName(shapeName);
    placeShape();
}

void PictureBox::setShapeWidthTwips(float widthTwips)
{
    m_shapeWidthTwips = widthTwips;
    placeShape();
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_inside->setGeometry(contentsRect());
}

void PictureBox::placeShape()
{
    // An inch is 1440 twips, so 720 twips at 96 DPI are 48 pixels.
    m_shape->setGeometry(0, 0, twipsToPixels(m_shapeWidthTwips, logicalDpiX()),
                         twipsToPixels(m_shapeHeightTwips, logicalDpiY()));
}

} // namespace pendra
