// `varo read` and `varo write`: the panel's poll and its output writes from the command
// line, through the board operations of the panel's core.
//
// varo read prints one CSV row per poll, the panel's own (ReadingsCsv.h):
//   time,ain_a,ain_b,ain_c,ain_d,volts_a,volts_b,volts_c,volts_d,din
//   2026-12-16T14:55:02.123Z,1023,512,0,17,5.115,2.56,0,0.085,4
#include "Commands.h"

#include "BoardSession.h"
#include "ExitStatus.h"
#include "OutputFiles.h"

#include "Panel.h"
#include "ReadingsCsv.h"
#include "VaroOperations.h"

namespace boardctl {
namespace {

bool openVaro(BoardSession &session, const Command &command)
{
    if (!session.open(command.run.port, kVaroLine))
        return false;
    session.line.TIMEOUTS(command.run.timeoutMs.value_or(pendra::PanelConstants::kReadTimeout));
    return true;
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
        pendra::PollReadings readings;
        // A plain read leaves the outputs as they are; the panel's tick writes them first.
        session.exchanger.run([&] {
            if (command.varo.dout)
                pendra::WriteDout(session.line, *command.varo.dout);
            readings = pendra::readInputs(session.framed);
        });
        rows.write(pendra::readingsRow(time, readings.words, readings.digitalInputs));
        return record::Reply{session.line.bytesReceived(), session.line.readsMade(), false};
    });
    session.exchanger.checkInterrupt();
    return status;
}

int runVaroWrite(const Command &command, Console &console)
{
    BoardSession session(console);
    if (!openVaro(session, command))
        return kExitPortNotOpen;
    session.exchanger.run([&] {
        if (command.varo.dout)
            pendra::WriteDout(session.line, *command.varo.dout);
        if (command.varo.aoutA)
            pendra::WriteAout(session.line, pendra::VaroCommand::kWriteAoutA, *command.varo.aoutA);
        if (command.varo.aoutB)
            pendra::WriteAout(session.line, pendra::VaroCommand::kWriteAoutB, *command.varo.aoutB);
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
