// The trace display: graticule, traces A and B over the visible window of 500 samples,
// and the trigger marker beside the drawing area. Everything is drawn into the paint
// box's picture at once, at the moments the handlers call for it.
#include "TForm1.h"

#include "Colors.h"
#include "Layout.h"
#include "NumberField.h"
#include "PaintBox.h"
#include "TraceGeometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The element at `index`, with the index checked against the record's bounds.
int sampleAt(const tarnel::Samples &samples, long long index)
{
    return samples[std::size_t(ui::requireRange(index, 0, tarnel::kSamplesPerChannel - 1))];
}

// The polyline of samples start + 1 .. start + 500: from the left edge level with the
// first of them, then one vertex per column x = 1 .. 500 (the last on the cut edge).
void drawTrace(ui::PaintBox &box, const tarnel::Samples &samples, int start, int offset,
               QColor pen)
{
    box.setPenColor(pen);
    box.moveTo(0, tarnel::traceRow(offset, sampleAt(samples, start + 1LL)));
    for (int i = 1; i <= tarnel::kWindowSamples; ++i)
        box.lineTo(i, tarnel::traceRow(offset, sampleAt(samples, start + (long long)i)));
}

} // namespace

namespace tarnel {

void TForm1::GrueneLinien(int spacing)
{
    PaintBox1->setPenColor(ui::kBlack);
    PaintBox1->setBrushColor(ui::kCream);
    PaintBox1->rectangle(0, 0, kAreaWidth, kAreaHeight);
    PaintBox1->setPenColor(ui::kLime);
    for (int k = 0; k < kHorizontalLines; ++k) {
        PaintBox1->moveTo(0, kDivisionHeight * k);
        PaintBox1->lineTo(kAreaWidth, kDivisionHeight * k);
    }
    for (int k = 0; k < kVerticalLines; ++k) {
        PaintBox1->moveTo(spacing * k, 0);
        PaintBox1->lineTo(spacing * k, kAreaHeight);
    }
}

void TForm1::PlotA(int p)
{
    PaintBox1->clear();
    GrueneLinien(m_settings.Linienabstand);
    // A bad text ends the drawing here, leaving the empty graticule and the marker in place.
    const int threshold = ui::parseInteger(TriggerWert->text());
    const int offset = ui::parseInteger(Edit2->text());
    drawTrace(*PaintBox1, m_record.WerteA, p, offset, FarbeA);
    Label5->move(tarnel::layout::kLabel5.left, tarnel::markerTop(threshold));
    Label5->repaint();
}

void TForm1::PlotB(int p)
{
    const int offset = ui::parseInteger(Edit3->text());
    drawTrace(*PaintBox1, m_record.WerteB, p, offset, FarbeB);
}

void TForm1::ScrollBar1Change()
{
    Fensteranfang = ScrollBar1->value();
    PlotA(Fensteranfang);
    if (m_settings.ZweiKanal == 1)
        PlotB(Fensteranfang);
}

} // namespace tarnel
