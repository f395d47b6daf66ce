#include "pendra/session/PanelSession.h"

#include "pendra/core/Board.h"
#include "pendra/core/FileProblemText.h"
#include "pendra/core/LogFileName.h"
#include "pendra/core/ReadingsLog.h"
#include "pendra/core/VaroOperations.h"
#include "portui/PortFailureBox.h"
#include "record/Record.h"
#include "serial/ModeString.h"
#include "serial/SerialLine.h"
#include "widgets/Messages.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace pendra {
namespace {

struct Texts {
    static constexpr const char *kComError = "COM Error";
    static constexpr const char *kCom1Error = "COM1 Error";
    static constexpr const char *kCom2Error = "COM2 Error";
};

// A poll as the line thread took it, with what became of its log row, or the error that
// ended it.
struct TakenPoll {
    Timestamp time;
    PollReadings readings;
    std::optional<std::string> logStop;
    std::exception_ptr failure;
};

// Sets `open` while `show` shows its box.
template <typename Show>
void showFlagged(bool &open, Show show)
{
    open = true;
    struct Closed {
        bool &open;
        ~Closed() { open = false; }
    } closed{open};
    show();
}

} // namespace

PanelSession::PanelSession(QWidget &window, PanelView &view, SerialLine &line)
    : m_view(view), m_line(line), m_timer(new QTimer(&window))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->start(PanelConstants::kStartIntervalMs);
}

void PanelSession::openAtStart()
{
    // The window is not shown yet, so it may wait for the line thread here.
    const StartOutcome outcome = m_line.runNow([](SerialLine &line) { return pendra::openAtStart(line); });
    // The mark only shows which port the start opened; it starts no port switch.
    m_view.showCom(outcome.selected);
    m_lineState.portOpen = outcome.opened;
    if (!outcome.opened)
        showFlagged(m_portMessageOpen, [&outcome] {
            ui::showPortFailure(Texts::kComError, outcome.failures, portadvice::Language::English);
        });
    m_timer->setInterval(kBoard.pollIntervalMs);
}

void PanelSession::close()
{
    // A poll under way is given up, what is queued is dropped, and the port closes before
    // the window goes: the wait is at most one short slice of the line's.
    m_line.abandonAll();
    m_polling = false;
    m_log.reset();
    m_line.runNow([](SerialLine &line) { line.CLOSECOM(); });
    // The window is gone: no more polls of a closed port.
    m_timer->stop();
}

void PanelSession::moveTo(Com com)
{
    // Readings of the port being left are not shown any more.
    if (m_polling) {
        m_line.abandon(m_pollJob);
        m_polling = false;
    }
    m_reply = ReplyState::NotYet;
    const char *errorText = com == Com::Com1 ? Texts::kCom1Error : Texts::kCom2Error;
    m_line.post([com](SerialLine &line) { return movePort(line, com); },
                [this, errorText](bool opened, const ui::LineState &line) {
                    showLineState(line);
                    if (!opened)
                        showFlagged(m_portMessageOpen, [&] {
                            ui::showPortFailure(errorText, {line.lastOpenFailure}, portadvice::Language::English);
                        });
                });
}

void PanelSession::portsChanged(const std::vector<int> &changed)
{
    const Com com = m_view.selectedCom();
    if (std::find(changed.begin(), changed.end(), int(com)) != changed.end())
        moveTo(com);
    else
        showState();
}

void PanelSession::writeAnalogOutput(int command, int value)
{
    m_line.post([command, value](SerialLine &line) { WriteAout(line, command, value); }, [](const ui::LineState &) {});
}

void PanelSession::tick()
{
    // Boxes of the tools, errors included, stop no poll: the history and the log go on
    // while they wait to be read. A tick while the panel's port message is open waits for
    // it to close (the port is closed then); one that meets a poll still under way (a
    // board that does not answer) starts none.
    if (m_portMessageOpen || m_polling)
        return;
    const int outputValue = m_view.outputByte();
    m_polling = true;
    // The row is written on the line thread, so that the window never waits for the disk.
    m_pollJob = m_line.post(
        [outputValue, log = m_log](framing::FramedLine &line) {
            TakenPoll taken{record::now(), {}, std::nullopt, nullptr};
            try {
                taken.readings = pollBoard(line, outputValue);
                if (log)
                    taken.logStop = log->add(taken.time, taken.readings);
            } catch (...) {
                // Delivered as a failed poll, so that the cycle goes on after it.
                taken.failure = std::current_exception();
            }
            return taken;
        },
        [this, outputValue, log = m_log](const TakenPoll &taken, const ui::LineState &line) {
            m_polling = false;
            m_reply = replyState(taken.readings);
            showLineState(line);
            m_view.showReadings(outputValue, taken.readings);
            recordPoll(taken.time, taken.readings, log, taken.logStop);
            reportPollFailure(taken.failure);
        });
}

void PanelSession::reportPollFailure(const std::exception_ptr &failure)
{
    // The first of a run of failing polls shows its error; the ones after it would only
    // bring the same box back with every tick, so they show none until a poll succeeds.
    const bool repeated = m_lastPollFailed;
    m_lastPollFailed = bool(failure);
    if (failure && !repeated)
        std::rethrow_exception(failure);
}

void PanelSession::recordPoll(Timestamp time, const PollReadings &readings, const std::shared_ptr<ReadingsLog> &log,
                              const std::optional<std::string> &logStop)
{
    m_history.add(time, readings);
    m_view.historyGrew(time);
    // Only the log that stopped ends, and it says so once.
    if (!logStop || !log || log != m_log)
        return;
    stopLog();
    ui::showMessage(QStringLiteral("Logging stopped: %1").arg(QString::fromStdString(*logStop)));
}

void PanelSession::startLog(const std::filesystem::path &chosen)
{
    // The dialog adds no suffix: one that exists, a device say, is taken as named.
    const std::filesystem::path path = logFilePath(chosen);
    try {
        m_log = std::make_shared<ReadingsLog>(path);
    } catch (const files::FileError &error) {
        throw std::runtime_error(QStringLiteral("Cannot log to %1: %2")
                                     .arg(QString::fromStdU16String(path.u16string()),
                                          QString::fromStdString(fileProblemText(error)))
                                     .toStdString());
    }
    m_view.showLogging(true);
    showState();
}

void PanelSession::stopLog()
{
    // A poll under way still holds the log and writes its row; the file closes after it.
    m_log.reset();
    m_view.showLogging(false);
    showState();
}

std::string PanelSession::logFile() const
{
    return m_log ? m_log->pathText() : std::string();
}

void PanelSession::showLineState(const ui::LineState &line)
{
    m_lineState = line;
    showState();
}

void PanelSession::showState()
{
    m_view.showState({m_lineState.portOpen, devicePathForPort(int(m_view.selectedCom())), m_lineState.lostDevice,
                      m_reply, logFile()});
}

} // namespace pendra
