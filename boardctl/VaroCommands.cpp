// `varo read` and `varo write`: the panel's poll and its output writes from the command
// line, through the board operations of the panel's core.
//
// varo read prints one CSV row per poll, the panel's own (ReadingsCsv.h):
//   time,ain_a,ain_b,ain_c,ain_d,volts_a,volts_b,volts_c,volts_d,din
//   2026-12-16T14:55:02.123Z,1023,512,0,17,5.115,2.56,0,0.085,4
#include "boardctl/BoardSession.h"
#include "boardctl/Commands.h"
#include "boardctl/ExitStatus.h"
#include "boardctl/OutputFiles.h"
#include "pendra/core/Board.h"
#include "pendra/core/ReadingsCsv.h"

namespace boardctl {
namespace {

bool openVaro(BoardSession &session, const Command &command)
{
    return session.open(command.run.port, pendra::kBoard.name, command.run.timeoutMs);
}

} // namespace

int runVaroRead(const Command &command, Console &console)
{
    RowLog::check(command.run.out, pendra::kReadingsHeader);
    BoardSession session(console);
    if (!openVaro(session, command))
        return kExitPortNotOpen;
    RowLog rows(command.run.out, pendra::kReadingsHeader);

    const int status = session.repeat(command.run, "poll", [&](int) {
        const record::Timestamp time = record::now();
        board::IoReading reading;
        // A plain read leaves the outputs as they are; the panel's tick writes them first.
        session.exchanger.run([&] { reading = session.board().read(command.varo.dout); });
        rows.write(pendra::readingsRow(time, reading.words, reading.digitalInputs));
        return record::Reply{session.board().bytesReceived(), session.board().readsMade(), false};
    });
    session.exchanger.checkInterrupt();
    return status;
}

int runVaroWrite(const Command &command, Console &console)
{
    BoardSession session(console);
    if (!openVaro(session, command))
        return kExitPortNotOpen;
    device::Device &varo = session.board();
    session.exchanger.run([&] {
        if (command.varo.dout)
            varo.writeDigital(*command.varo.dout);
        if (command.varo.aoutA)
            varo.writeAnalog(board::AnalogOutput::A, *command.varo.aoutA);
        if (command.varo.aoutB)
            varo.writeAnalog(board::AnalogOutput::B, *command.varo.aoutB);
    });
    session.reportDiagnostics();
    session.exchanger.checkInterrupt();
    if (!session.portOpen()) {
        console.message("the port closed before everything was sent");
        return kExitShortReply;
    }
    return kExitOk;
}

} // namespace boardctl
