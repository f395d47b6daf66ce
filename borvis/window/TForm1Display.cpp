// The window's drawing routines: they read the offsets and the level from their fields at
// every drawing and draw the record onto the paint box's off-screen image.
#include "borvis/window/TForm1.h"

#include "borvis/display/Drawing.h"
#include "borvis/display/Geometry.h"
#include "widgets/NumberField.h"
#include "widgets/PaintBox.h"

#include <QLabel>
#include <QLineEdit>

namespace borvis {

void TForm1::GrueneLinien()
{
    borvis::drawGraticule(*PaintBox1);
}

void TForm1::PlotA()
{
    PaintBox1->clear();
    GrueneLinien();
    // A bad offset fails here, after the graticule: the area shows it empty.
    const int zero = borvis::zeroLine(ui::parseInteger(Edit2->text()));
    borvis::drawTraceA(*PaintBox1, FarbeA, m_record.WerteA, zero);
    Label12->move(Label12->x(), borvis::markerTop(ui::parseInteger(Edit1->text())));
    Label12->repaint();
}

void TForm1::PlotB()
{
    const int zero = borvis::zeroLine(ui::parseInteger(Edit3->text()));
    borvis::drawTraceB(*PaintBox1, FarbeB, m_record.WerteB, zero);
}

} // namespace borvis
