// `boardctl spectrum FILE [--window W] [--out PATH]`: the spectrum rows of a saved record,
// read strictly as the windows open it, to standard output or into PATH (complete or not
// at all).
#include "Commands.h"

#include "Console.h"
#include "ExitStatus.h"
#include "OutputFiles.h"
#include "SpectrumRows.h"

#include "RecordFile.h"

namespace boardctl {

int runSpectrum(const Command &command, Console &console)
{
    record::Record loaded;
    try {
        loaded = record::loadRecord(command.files.at(0));
    } catch (const record::RecordError &error) {
        // The reader's message names the file and the line.
        console.message(error.what());
        return kExitFileError;
    }
    RowLog rows(command.run.out);
    for (const std::string &row : spectrumRows(loaded, command.window))
        rows.write(row);
    rows.finish();
    return kExitOk;
}

} // namespace boardctl
