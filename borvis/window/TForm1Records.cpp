// The window's part in saving, opening, pictures, measurements and cursors: what it shows
// (all 451 samples of both channels) and how an opened record reaches its controls.
#include "TForm1.h"

#include "PaintBox.h"
#include "RecordActions.h"
#include "ScopeRecords.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace borvis {

void TForm1::setUpRecords()
{
    ui::ScopeView view;
    view.board = record::Board::Borvis;
    view.shownRecord = [this] { return m_shown ? &*m_shown : nullptr; };
    view.shownSpan = [] { return ui::ShownSpan{0, kSamplesPerChannel, true}; };
    // Trace A puts sample i at x = 2i: a column belongs to the nearest sample.
    view.sampleAtColumn = [](int x) { return std::clamp((x + 1) / 2, 0, kSamplesPerChannel - 1); };
    view.columnOfSample = [](int index) { return 2 * index; };
    m_recordActions = new ui::RecordActions(*this, *PaintBox1, *m_statusLine, std::move(view),
                                            [this](const record::Record &r) { openRecord(r); });
}

void TForm1::recordCaptured(const borvis::CaptureSettings &settings, std::int32_t level,
                            const borvis::AufnahmeResult &result)
{
    m_shown = record::toRecord(settings, m_record, level, result, record::now());
    m_recordActions->shownChanged();
}

void TForm1::openRecord(const record::Record &opened)
{
    // The opened record replaces the one a capture under way would bring, and a single
    // shot asked for meanwhile would replace it in turn: neither happens.
    abandonCapture();
    m_singleShotDue = false;
    Stopp->click();
    // The controls as the user would click them, so that every handler runs as usual.
    m_timebaseButtons[std::size_t(record::timebaseIndex(opened))]->click();
    const borvis::CaptureSettings wanted = record::borvisSettings(opened);
    QPushButton *source = wanted.Triggerquelle == kSourceB          ? Button8
                          : wanted.Triggerquelle == kSourceExternal ? Button10
                                                                    : Button7;
    source->click();
    if (wanted.Flanke != m_settings.Flanke)
        (m_settings.Flanke == kEdgeRising ? SpeedButton1 : SpeedButton3)->click();
    Edit1->setText(QString::number(opened.level));
    Edit4->setText(QString::number(opened.head));

    record::copySamples(opened, m_record);
    m_shown = opened;
    // Drawn as a capture draws.
    PlotA();
    PlotB();
}

} // namespace borvis
