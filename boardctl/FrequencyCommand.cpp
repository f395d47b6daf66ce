// `boardctl spectrum FILE [--window W] [--out PATH]`: the spectrum rows of a saved record
// ("-": one from standard input), read strictly as the windows open it, to standard output
// or into PATH as a whole file (complete or not there; a second run replaces it). An
// output that is the record itself is refused, and a record too short for a spectrum
// fails rather than giving a table without rows.
#include "analysis/FrequencyTable.h"
#include "boardctl/Commands.h"
#include "boardctl/Console.h"
#include "boardctl/ExitStatus.h"
#include "boardctl/Platform.h"
#include "boardctl/RecordInput.h"
#include "boardctl/StandardOutput.h"
#include "device/FileMessages.h"
#include "files/AtomicFile.h"
#include "measure/Fourier.h"
#include "record/RecordFile.h"

#include <algorithm>
#include <filesystem>
#include <span>

namespace boardctl {
namespace {

using device::pathText;
using device::recordErrorText;

// Whether `out` is the file the record is read from: the same file, by whatever name or
// link, not only by the same name.
bool isTheInput(const std::string &input, const std::string &out)
{
    if (input == "-")
        return platform::standardInputIs(out);
    std::error_code error;
    return std::filesystem::equivalent(input, out, error);
}

std::string samplesWithData(std::span<const std::int32_t> samples)
{
    return std::to_string(std::count_if(samples.begin(), samples.end(),
                                        [](std::int32_t value) { return value != record::kNoData; }));
}

// "fewer than 8 samples with data (A: 3, B: 0)"
std::string tooFewSamples(const record::Record &loaded, const std::string &channels)
{
    std::string counts;
    for (const char channel : channels)
        counts += (counts.empty() ? "" : ", ") + std::string(1, channel) + ": "
                  + samplesWithData(channel == 'A' ? loaded.a : loaded.b);
    return "fewer than " + std::to_string(measure::kMinimumSpectrumSamples) + " samples with data (" + counts + ")";
}

} // namespace

int runSpectrum(const Command &command, Console &console)
{
    // Without spectra here the command has nothing to give: a failure, not an empty table.
    if (std::string whyNot; !measure::spectraAvailable(whyNot)) {
        console.message("spectra are not available: " + whyNot);
        return kExitFileError;
    }
    const std::string &input = command.files.at(0);
    if (!command.run.out.empty() && isTheInput(input, command.run.out)) {
        console.message("cannot write " + pathText(command.run.out) + ": it is the record being read");
        return kExitFileError;
    }
    record::Record loaded;
    try {
        loaded = readNamedRecord(input);
    } catch (const record::RecordError &error) {
        console.message(recordErrorText(error));
        return kExitFileError;
    }
    const analysis::Spectrum table = analysis::spectrum(loaded, command.window);
    const std::string channels = loaded.b.empty() ? "A" : "AB";
    if (table.withoutSpectrum == channels) {
        console.message("no spectrum of " + pathText(input) + ": " + tooFewSamples(loaded, channels));
        return kExitShortReply;
    }
    for (const char channel : table.withoutSpectrum)
        console.warning(pathText(input) + ": no spectrum of channel " + std::string(1, channel) + ", "
                        + tooFewSamples(loaded, std::string(1, channel)) + "; its column stays empty");

    std::string text;
    for (const std::string &row : analysis::spectrumRows(table))
        text += row + '\n';
    if (command.run.out.empty())
        writeStandardOutput(text);
    else
        files::writeFileAtomically(command.run.out, text);
    return table.withoutSpectrum.empty() ? kExitOk : kExitShortReply;
}

} // namespace boardctl
