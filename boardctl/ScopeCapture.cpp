// `tarnel capture` and `borvis capture`: the capture loop over the board's core, writing
// one record file per capture (or one record to standard output) or one measurement row.
#include "Commands.h"

#include "BoardSession.h"
#include "ExitStatus.h"
#include "MeasureRows.h"
#include "OutputFiles.h"
#include "TimebaseNames.h"

#include "RecordFile.h"
#include "ScopeRecords.h"
#include "record/Timebases.h"

#include "AtomicFile.h"

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

namespace boardctl {
namespace {

// One capture on the line, as the board's window makes it; gives the record.
using CaptureFunction = std::function<record::Record(framing::FramedLine &line, record::Timestamp captured)>;

// The settings the command line names, as a record's header: the record library turns
// such a header into each board's core settings, as the windows do with an opened file.
record::Record namedSettings(const Command &command)
{
    record::Record named;
    named.board = command.action == Action::TarnelCapture ? record::Board::Tarnel : record::Board::Borvis;
    named.timebase = std::string(record::timebaseCaption(named.board, command.scope.timebase));
    named.triggerSource = command.scope.source;
    named.edge = command.scope.edge;
    named.channels = named.board == record::Board::Tarnel ? command.scope.channels : 2;
    named.level = command.scope.level;
    return named;
}

CaptureFunction captureFunction(const record::Record &named)
{
    if (named.board == record::Board::Tarnel) {
        const tarnel::CaptureSettings settings = record::tarnelSettings(named);
        return [settings](framing::FramedLine &line, record::Timestamp captured) {
            tarnel::Record werte;
            const tarnel::CaptureResult result = tarnel::Aufnahme(line, settings, werte);
            return record::toRecord(settings, werte, result.threshold, result.reply, captured);
        };
    }
    const borvis::CaptureSettings settings = record::borvisSettings(named);
    const std::int32_t level = named.level;
    return [settings, level](framing::FramedLine &line, record::Timestamp captured) {
        borvis::Record werte;
        const borvis::AufnahmeResult result = borvis::capture(line, settings, level, werte);
        return record::toRecord(settings, werte, level, result, captured);
    };
}

// Where the records go: files by the --out pattern, standard output, or measurement rows.
class RecordOutput {
public:
    RecordOutput(const Command &command, const record::Record &named)
        : m_pattern(command.run.out), m_measure(command.run.measure), m_withB(named.channels == 2)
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
        else if (m_pattern.empty())
            std::cout << record::formatRecord(captured) << std::flush;
        else
            record::saveRecord(expandPattern(m_pattern, number, captured.captured), captured);
    }

private:
    std::string m_pattern;
    bool m_measure;
    bool m_withB;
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
    const record::Record named = namedSettings(command);
    const CaptureFunction capture = captureFunction(named);
    const int expected = record::expectedReplyBytes(named.board, named.channels);

    RecordOutput output(command, named);
    output.check();
    BoardSession session(console);
    if (!session.open(command.run.port, kScopeLine))
        return kExitPortNotOpen;
    session.line.TIMEOUTS(command.run.timeoutMs.value_or(defaultTimeoutMs(named.board, command.scope.timebase)));
    output.open();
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
