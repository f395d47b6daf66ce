// The window's part in the capture cycle: the capture with the settings now chosen, what
// it shows of a record (the 500 samples of the scroll window) and how a captured or opened
// record reaches the controls.
#include "tarnel/window/TForm1.h"

#include "scopewindow/RecordActions.h"
#include "scopewindow/SettingControls.h"
#include "tarnel/core/Board.h"
#include "tarnel/core/Records.h"
#include "tarnel/display/Geometry.h"
#include "widgets/PaintBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace tarnel {

ui::ScopeView TForm1::scopeView()
{
    ui::ScopeView view;
    view.board = &kBoard;
    // Samples start + 1 .. start + 500; trace B only in two-channel mode.
    view.shownSpan = [this] {
        return ui::ShownSpan{ScrollBar1->value() + 1, kWindowSamples, m_settings.ZweiKanal == 1};
    };
    // Column x shows sample start + x; column 0 lies level with the first shown sample.
    view.sampleAtColumn = [this](int x) {
        return ScrollBar1->value() + std::clamp(x, 1, kWindowSamples);
    };
    view.columnOfSample = [this](int index) { return index - ScrollBar1->value(); };
    return view;
}

ui::CaptureJob TForm1::prepareCapture()
{
    const tarnel::CaptureSettings settings = m_settings;
    return {replyLength(settings.ZweiKanal), [settings](framing::FramedLine &line) {
                tarnel::Record werte;
                const CaptureResult result = Aufnahme(line, settings, werte);
                return toRecord(settings, werte, result.threshold, result.reply, record::now());
            }};
}

void TForm1::captured(const record::Record &record)
{
    // WerteB only in two-channel mode.
    copySamples(record, m_record);
    // A threshold that never came is no value of the board's: the marker and the field
    // keep the last one.
    if (record.threshold != record::kNoData)
        TriggerWert->setText(QString::number(record.threshold));
}

void TForm1::opened(const record::Record &opened)
{
    // The controls as the user would click them, so that every handler runs as usual; the
    // channel mode as its visible button switches it (ZKanal shows in two-channel mode).
    ui::clickSettingsOf(opened, {Stopp, RadioButtons, {AKanal, BKanal, Externtrigger}, edgeButtons()});
    ui::ControlPair{ZKanal, EKanal}.clickTo(settingsOf(opened).ZweiKanal == 1);
    captured(opened);
}

void TForm1::draw(const record::Record &shown)
{
    // The window at the scroll bar's position; trace B as the record has it.
    Fensteranfang = ScrollBar1->value();
    PlotA(Fensteranfang);
    if (shown.channels == 2)
        PlotB(Fensteranfang);
}

} // namespace tarnel
