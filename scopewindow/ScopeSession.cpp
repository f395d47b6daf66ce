#include "scopewindow/ScopeSession.h"

#include "portui/PortChoices.h"
#include "portui/PortsDialog.h"
#include "scopewindow/RecordActions.h"
#include "widgets/Guard.h"
#include "widgets/Messages.h"
#include "widgets/PaintBox.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ui {

ScopeSession::ScopeSession(QWidget &window, ScopeWindow &scope, SerialLine &line,
                           const board::ScopeBoard &board, ScopeControls controls)
    : m_scope(scope), m_board(board), m_line(line),
      m_comChoice(m_line, board.lineMode, controls.firstComItem,
                  [show = std::move(controls.showComItem), statusLine = controls.statusLine](int item) {
                      show(item);
                      // Which device the marked item means, until the next text of the line.
                      statusLine->setText(comDeviceText(kComPorts[item].number, portadvice::Language::German));
                  }),
      m_progress(*controls.statusLine, m_line), m_timer(new QTimer(&window))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(board.cycle.intervalMs);
    ScopeView view = std::move(controls.view);
    view.shownRecord = [this] { return shown(); };
    m_actions = new RecordActions(window, *controls.area, *controls.statusLine, std::move(view),
                                  [this](const record::Record &opened) { openRecord(opened); });
    addPortsAction(*controls.area, portadvice::Language::German, [this](const std::vector<int> &changed) {
        const int marked = kComPorts[m_comChoice.markedItem()].number;
        if (std::find(changed.begin(), changed.end(), marked) != changed.end())
            reopenPort();
    });
}

void ScopeSession::openAtStart(int firstItem)
{
    m_comChoice.openAtStart(firstItem);
}

void ScopeSession::start()
{
    m_running = true;
    // start() would restart the count of a running timer.
    if (!m_timer->isActive())
        m_timer->start();
}

void ScopeSession::stop()
{
    m_running = false;
    m_tickDue = false;
    m_timer->stop();
}

void ScopeSession::tick()
{
    if (m_board.cycle.pausesDuringCapture) {
        // Off for the whole pass: its end switches it on again. A tick meets a capture
        // under way only when Start was clicked during one; that one goes on with the cycle.
        m_timer->stop();
    } else if (messageOpen()) {
        // The box of a failed pass runs its own event loop: its ticks add no further box.
        return;
    } else if (m_capturing) {
        // Ticks do not queue up one by one: one waits, so that a capture longer than the
        // interval is followed at once by the next.
        m_tickDue = true;
        return;
    }
    if (!m_capturing)
        startCapture();
}

void ScopeSession::singleShot()
{
    if (m_board.cycle.singleShotStops && m_running)
        stop();
    if (m_capturing)
        m_singleShotDue = true;
    else
        startCapture();
}

void ScopeSession::pickPort(int item)
{
    if (item != m_comChoice.markedItem())
        changePort([this, item] { m_comChoice.pick(item); });
}

void ScopeSession::reopenPort()
{
    changePort([this] { m_comChoice.reopen(); });
}

void ScopeSession::changePort(const std::function<void()> &open)
{
    // The capture under way belongs to the port being left: nothing of it is kept.
    const bool abandoned = abandonCapture();
    open();
    if (abandoned && !followSingleShot())
        resumeTimer();
}

void ScopeSession::startCapture()
{
    // The settings are taken now: a change while the capture runs goes out with the next.
    CaptureJob job = m_scope.prepareCapture();
    m_capturing = true;
    const std::uint64_t generation = ++m_captureGeneration;
    // The exchange's error comes back as its outcome, so that the capture ends either way.
    auto run = [run = std::move(job.run)](framing::FramedLine &line) {
        CaptureOutcome outcome;
        try {
            outcome.record = run(line);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    };
    m_captureJob = m_line.post(std::move(run), [this, generation](CaptureOutcome outcome, const LineState &line) {
        captureEnded(generation, outcome, line);
    });
    m_progress.started(job.expectedBytes);
}

void ScopeSession::captureEnded(std::uint64_t generation, CaptureOutcome &outcome, const LineState &line)
{
    if (!m_capturing || generation != m_captureGeneration)
        return;
    m_capturing = false;
    if (outcome.error) {
        m_progress.abandoned();
        // The cycle goes on as after any capture; the error box says what went wrong.
        if (!followSingleShot())
            followWaitingTick();
        resumeTimer();
        std::rethrow_exception(outcome.error);
    }
    const record::Record &record = *outcome.record;
    m_progress.ended(line, record.reply);
    // The shown record changes whole, here and when a file is opened.
    m_scope.captured(record);
    m_shown = record;
    m_actions->shownChanged();
    // Before the drawing, which may fail: a single shot asked for is a click of its own,
    // and a tick that waited starts the next capture of the cycle.
    if (!followSingleShot())
        followWaitingTick();
    m_scope.draw(*m_shown);
    resumeTimer();
}

void ScopeSession::followWaitingTick()
{
    if (!m_tickDue || messageOpen())
        return;
    m_tickDue = false;
    guarded([this] { startCapture(); });
}

void ScopeSession::resumeTimer()
{
    if (m_board.cycle.pausesDuringCapture && m_running && !m_capturing)
        m_timer->start();
}

bool ScopeSession::followSingleShot()
{
    if (!m_singleShotDue)
        return false;
    m_singleShotDue = false;
    guarded([this] { startCapture(); });
    return true;
}

bool ScopeSession::abandonCapture()
{
    if (!m_capturing)
        return false;
    m_line.abandon(m_captureJob);
    ++m_captureGeneration;
    m_capturing = false;
    m_tickDue = false;
    m_progress.abandoned();
    return true;
}

void ScopeSession::openRecord(const record::Record &opened)
{
    // The opened record replaces the one a capture under way would bring, and a single
    // shot asked for meanwhile would replace it in turn: neither happens.
    abandonCapture();
    m_singleShotDue = false;
    m_scope.opened(opened);
    m_shown = opened;
    // Drawn as a capture draws.
    m_scope.draw(*m_shown);
}

} // namespace ui
