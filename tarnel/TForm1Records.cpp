// The window's part in saving, opening, pictures, measurements and cursors: what it shows
// (the 500 samples of the scroll window) and how an opened record reaches its controls.
#include "TForm1.h"

#include "PaintBox.h"
#include "RecordActions.h"
#include "ScopeRecords.h"
#include "TraceGeometry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace tarnel {

void TForm1::setUpRecords()
{
    ui::ScopeView view;
    view.board = record::Board::Tarnel;
    view.shownRecord = [this] { return m_shown ? &*m_shown : nullptr; };
    // Samples start + 1 .. start + 500; trace B only in two-channel mode.
    view.shownSpan = [this] {
        return ui::ShownSpan{ScrollBar1->value() + 1, kWindowSamples, m_settings.ZweiKanal == 1};
    };
    // Column x shows sample start + x; column 0 lies level with the first shown sample.
    view.sampleAtColumn = [this](int x) {
        return ScrollBar1->value() + std::clamp(x, 1, kWindowSamples);
    };
    view.columnOfSample = [this](int index) { return index - ScrollBar1->value(); };
    m_recordActions = new ui::RecordActions(*this, *PaintBox1, *m_statusLine, std::move(view),
                                            [this](const record::Record &r) { openRecord(r); });
    // After ScrollBar1Change has drawn the new window of samples.
    connect(ScrollBar1, &QScrollBar::valueChanged, m_recordActions,
            [this] { m_recordActions->shownChanged(); });
}

void TForm1::recordCaptured(const tarnel::CaptureSettings &settings,
                            const tarnel::CaptureResult &result)
{
    m_shown = record::toRecord(settings, m_record, result.threshold, result.reply,
                               record::now());
    m_recordActions->shownChanged();
}

void TForm1::openRecord(const record::Record &opened)
{
    // The opened record replaces the one a capture under way would bring, and a single
    // shot asked for meanwhile would replace it in turn: neither happens.
    abandonCapture();
    m_singleShotDue = false;
    if (!Stopp->isHidden())
        Stopp->click();
    // The controls as the user would click them, so that every handler runs as usual.
    RadioButtons[std::size_t(record::timebaseIndex(opened))]->click();
    const tarnel::CaptureSettings wanted = record::tarnelSettings(opened);
    QPushButton *source = wanted.Triggerquelle == kSourceB          ? BKanal
                          : wanted.Triggerquelle == kSourceExternal ? Externtrigger
                                                                    : AKanal;
    source->click();
    if (wanted.Flanke != m_settings.Flanke)
        (m_settings.Flanke == kEdgeRising ? SteigendeFlanke : FalledeFlanke)->click();
    if (wanted.ZweiKanal != m_settings.ZweiKanal)
        (m_settings.ZweiKanal == 1 ? ZKanal : EKanal)->click();
    if (opened.threshold != record::kNoData)
        TriggerWert->setText(QString::number(opened.threshold));

    record::copySamples(opened, m_record);
    m_shown = opened;
    // Drawn as a capture draws: the window at the scroll bar's position.
    ScrollBar1Change();
}

} // namespace tarnel
