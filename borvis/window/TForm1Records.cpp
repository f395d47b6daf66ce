// The window's part in the capture cycle: what it shows of a record (all 451 samples of
// both channels), the capture with the settings and level now chosen, and how a captured
// or opened record reaches the controls.
#include "borvis/window/TForm1.h"

#include "borvis/core/Board.h"
#include "borvis/core/Records.h"
#include "scopewindow/RecordActions.h"
#include "scopewindow/SettingControls.h"
#include "widgets/NumberField.h"
#include "widgets/PaintBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace borvis {

ui::ScopeView TForm1::scopeView() const
{
    ui::ScopeView view;
    view.board = &kBoard;
    view.shownSpan = [] { return ui::ShownSpan{0, kSamplesPerChannel, true}; };
    // Trace A puts sample i at x = 2i: a column belongs to the nearest sample.
    view.sampleAtColumn = [](int x) { return std::clamp((x + 1) / 2, 0, kSamplesPerChannel - 1); };
    view.columnOfSample = [](int index) { return 2 * index; };
    return view;
}

ui::CaptureJob TForm1::prepareCapture()
{
    // Steuerbyte and Anforderung here, so that a bad level fails before anything is posted.
    const int level = ui::parseInteger(Edit1->text());
    const borvis::Request request =
        borvis::Anforderung(borvis::Steuerbyte(m_settings), level, m_settings.Verzoegerung);
    return {kReplyBytes, [request, settings = m_settings, level](framing::FramedLine &line) {
                borvis::Record werte;
                const AufnahmeResult result = Aufnahme(line, request, werte);
                return toRecord(settings, werte, level, result, record::now());
            }};
}

void TForm1::captured(const record::Record &record)
{
    copySamples(record, m_record);
    Edit4->setText(QString::number(record.head));
}

void TForm1::opened(const record::Record &opened)
{
    // The controls as the user would click them, so that every handler runs as usual; the
    // level as typed into its field.
    ui::clickSettingsOf(opened, {Stopp, m_timebaseButtons, {Button7, Button8, Button10}, edgeButtons()});
    Edit1->setText(QString::number(opened.level));
    captured(opened);
}

void TForm1::draw(const record::Record &)
{
    PlotA();
    PlotB();
}

} // namespace borvis
