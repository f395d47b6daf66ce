// The window's drawing routines: the threshold and the offsets come from their fields at
// every drawing, and the display draws the record onto the paint box's picture at the
// moments the handlers call for it.
#include "tarnel/window/TForm1.h"

#include "tarnel/display/Drawing.h"
#include "tarnel/display/Geometry.h"
#include "tarnel/window/Layout.h"
#include "widgets/NumberField.h"
#include "widgets/PaintBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace tarnel {

void TForm1::GrueneLinien(int spacing)
{
    drawGraticule(*PaintBox1, spacing);
}

void TForm1::PlotA(int p)
{
    PaintBox1->clear();
    GrueneLinien(m_settings.Linienabstand);
    // A bad threshold or offset ends the drawing here, leaving the empty graticule and the
    // marker in place.
    const int threshold = ui::parseInteger(TriggerWert->text());
    const int offset = ui::parseInteger(Edit2->text());
    drawTrace(*PaintBox1, FarbeA, m_record.WerteA, p, offset);
    Label5->move(tarnel::layout::kLabel5.left, tarnel::markerTop(threshold));
    Label5->repaint();
}

void TForm1::PlotB(int p)
{
    const int offset = ui::parseInteger(Edit3->text());
    drawTrace(*PaintBox1, FarbeB, m_record.WerteB, p, offset);
}

void TForm1::ScrollBar1Change()
{
    Fensteranfang = ScrollBar1->value();
    PlotA(Fensteranfang);
    if (m_settings.ZweiKanal == 1)
        PlotB(Fensteranfang);
}

} // namespace tarnel
