// `<board> capture` for every scope board: the capture loop through the board's descriptor
// (device/), writing one record file per capture (or one record to standard output; none to a terminal when
// no byte came) or one measurement row.
#include "analysis/MeasureColumns.h"
#include "boardctl/BoardSession.h"
#include "boardctl/Commands.h"
#include "boardctl/ExitStatus.h"
#include "boardctl/OutputFiles.h"
#include "boardctl/Platform.h"
#include "boardctl/StandardOutput.h"
#include "files/AtomicFile.h"
#include "record/RecordFile.h"

#include <memory>
#include <optional>
#include <utility>

namespace boardctl {
namespace {

using analysis::measureHeader;
using analysis::measureRow;
using analysis::missingFundamental;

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
    const board::ScopeBoard &scope = *command.scopeBoard;
    const int channels = scope.channelsOf(command.scope);
    const int expected = scope.replyBytes(channels);

    RecordOutput output(command, channels);
    output.check();
    BoardSession session(console);
    if (!session.open(command.run.port, scope.name, command.run.timeoutMs))
        return kExitPortNotOpen;
    device::Device &board = session.board();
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
        record::Record result;
        session.exchanger.run([&] { result = board.capture(command.scope); },
                              [&] {
                                  console.progress(progressText(number, command.run.count,
                                                                board.bytesReceived(), expected));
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
