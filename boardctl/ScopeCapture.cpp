// `tarnel capture` and `borvis capture`: the capture loop over the board's core, writing
// one record file per capture (or one record to standard output; none to a terminal when
// no byte came) or one measurement row.
#include "Commands.h"

#include "BoardSession.h"
#include "ExitStatus.h"
#include "MeasureRows.h"
#include "OutputFiles.h"
#include "Platform.h"
#include "StandardOutput.h"
#include "TimebaseNames.h"

#include "RecordFile.h"
#include "ScopeRecords.h"
#include "record/Timebases.h"

#include "AtomicFile.h"

#include "borvis/core/Board.h"
#include "tarnel/core/Board.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace boardctl {
namespace {

// One capture on the line, as the board's window makes it; gives the record.
using CaptureFunction = std::function<record::Record(framing::FramedLine &line, record::Timestamp captured)>;

CaptureFunction tarnelCapture(const ScopeSettings &named)
{
    const tarnel::CaptureSettings settings =
        record::tarnelSettings(named.timebase, named.source, named.edge, named.channels);
    return [settings](framing::FramedLine &line, record::Timestamp captured) {
        tarnel::Record werte;
        const tarnel::CaptureResult result = tarnel::Aufnahme(line, settings, werte);
        return record::toRecord(settings, werte, result.threshold, result.reply, captured);
    };
}

CaptureFunction borvisCapture(const ScopeSettings &named)
{
    const borvis::CaptureSettings settings = record::borvisSettings(named.timebase, named.source, named.edge);
    const std::int32_t level = named.level;
    return [settings, level](framing::FramedLine &line, record::Timestamp captured) {
        borvis::Record werte;
        const borvis::AufnahmeResult result = borvis::capture(line, settings, level, werte);
        return record::toRecord(settings, werte, level, result, captured);
    };
}

// Each scope board's capture, by its descriptor's name, made from the command's settings
// directly.
struct ScopeDriver {
    std::string_view board;
    CaptureFunction (*capture)(const ScopeSettings &named);
};

constexpr ScopeDriver kScopeDrivers[] = {
    {tarnel::kBoard.name, tarnelCapture},
    {borvis::kBoard.name, borvisCapture},
};

CaptureFunction captureFunction(record::Board board, const ScopeSettings &named)
{
    for (const ScopeDriver &driver : kScopeDrivers)
        if (driver.board == record::boardName(board))
            return driver.capture(named);
    throw std::logic_error("no capture for board " + std::string(record::boardName(board)));
}

// Channels of each capture: as the command names them where they are a setting.
int capturedChannels(const instrument::ScopeBoard &board, const ScopeSettings &named)
{
    return board.carries(instrument::HeaderKey::Channels) ? named.channels : board.channels;
}

// Where the records go: files by the --out pattern, standard output, or measurement rows.
class RecordOutput {
public:
    RecordOutput(const Command &command, int channels)
        : m_pattern(command.run.out), m_measure(command.run.measure), m_withB(channels == 2),
          m_toTerminal(m_pattern.empty() && platform::standardOutputIsTerminal())
    {
    }

    // Refuses an output that cannot be written before the board is asked for anything:
    // the log as a whole, or the folder of the first record file.
    void check() const
    {
        if (m_measure)
            RowLog::check(m_pattern, measureHeader(m_withB));
        else if (!m_pattern.empty())
            files::checkWritable(expandPattern(m_pattern, 1, record::now()));
    }

    // Starts the log of rows, with its header.
    void open()
    {
        if (m_measure)
            m_rows = std::make_unique<RowLog>(m_pattern, measureHeader(m_withB));
    }

    void write(const record::Record &captured, int number)
    {
        if (m_rows)
            m_rows->write(measureRow(captured, m_withB));
        else if (m_pattern.empty()) {
            // Thousands of empty rows tell a person at a terminal nothing that the message
            // about the missing reply does not; a pipe or a file gets the record as it is.
            if (!(m_toTerminal && captured.reply.received == 0))
                writeStandardOutput(record::formatRecord(captured));
        } else
            record::saveRecord(expandPattern(m_pattern, number, captured.captured), captured);
    }

private:
    std::string m_pattern;
    bool m_measure;
    bool m_withB;
    bool m_toTerminal;   // records go to standard output, and it is a terminal
    std::unique_ptr<RowLog> m_rows;
};

std::string progressText(int number, int count, int received, int expected)
{
    std::string text = "capture " + std::to_string(number);
    if (count > 0)
        text += "/" + std::to_string(count);
    return text + ": " + std::to_string(received) + "/" + std::to_string(expected) + " bytes";
}

} // namespace

int runScopeCapture(const Command &command, Console &console)
{
    const record::Board board = *scopeBoard(command.action);
    const CaptureFunction capture = captureFunction(board, command.scope);
    const int channels = capturedChannels(record::descriptor(board), command.scope);
    const int expected = record::expectedReplyBytes(board, channels);

    RecordOutput output(command, channels);
    output.check();
    BoardSession session(console);
    if (!session.open(command.run.port, scopeLine(board)))
        return kExitPortNotOpen;
    session.line.TIMEOUTS(command.run.timeoutMs.value_or(defaultTimeoutMs(board, command.scope.timebase)));
    output.open();
    if (command.run.measure)
        if (const std::optional<std::string> why = missingFundamental())
            console.warning(*why);
    // Back to back, a capture's output is written while the next capture runs; with a
    // pause between captures, at once, so that it never waits for the pause.
    const bool backToBack = command.run.everySeconds <= 0;
    std::optional<std::pair<record::Record, int>> unwritten;
    const auto writeUnwritten = [&] {
        if (unwritten)
            output.write(unwritten->first, unwritten->second);
        unwritten.reset();
    };
    const int status = session.repeat(command.run, "capture", [&](int number) {
        const record::Timestamp captured = record::now();
        record::Record result;
        session.exchanger.run([&] { result = capture(session.framed, captured); },
                              [&] {
                                  console.progress(progressText(number, command.run.count,
                                                                session.line.bytesReceived(), expected));
                              },
                              writeUnwritten);
        console.endProgress();
        const record::Reply reply = result.reply;
        unwritten.emplace(std::move(result), number);
        if (!backToBack)
            writeUnwritten();
        return reply;
    });
    writeUnwritten();
    session.exchanger.checkInterrupt();
    return status;
}

} // namespace boardctl
