// `boardctl spectrum FILE [--window W] [--out PATH]`: the spectrum rows of a saved record
// ("-": one from standard input),
// read strictly as the windows open it, to standard output or into PATH as a whole file
// (complete or not there; a second run replaces it).
#include "Commands.h"

#include "Console.h"
#include "ExitStatus.h"
#include "RecordInput.h"
#include "FileMessages.h"
#include "FrequencyRows.h"

#include "AtomicFile.h"
#include "Fourier.h"
#include "FileError.h"
#include "RecordFile.h"

#include <iostream>

namespace boardctl {

int runSpectrum(const Command &command, Console &console)
{
    // Without spectra here the command has nothing to give: a failure, not an empty table.
    if (std::string whyNot; !measure::spectraAvailable(whyNot)) {
        console.message("spectra are not available: " + whyNot);
        return kExitFileError;
    }
    record::Record loaded;
    try {
        loaded = readNamedRecord(command.files.at(0));
    } catch (const record::RecordError &error) {
        console.message(recordErrorText(error));
        return kExitFileError;
    }
    std::string text;
    for (const std::string &row : spectrumRows(loaded, command.window))
        text += row + '\n';
    if (command.run.out.empty()) {
        std::cout << text << std::flush;
        if (!std::cout)
            throw files::FileError({}, files::FileError::Kind::System, files::lastError());
    } else {
        files::writeFileAtomically(command.run.out, text);
    }
    return kExitOk;
}

} // namespace boardctl
