// `boardctl measure FILE...`: the measurement rows of saved records. Every file is read
// strictly, as the windows open them, before any row is printed, so a bad file among good
// ones prints nothing but the error.
#include "Commands.h"

#include "Console.h"
#include "ExitStatus.h"
#include "FileMessages.h"
#include "MeasureRows.h"
#include "OutputFiles.h"

#include "RecordFile.h"

#include <algorithm>
#include <vector>

namespace boardctl {

int runMeasure(const Command &command, Console &console)
{
    std::vector<record::Record> records;
    for (const std::string &file : command.files) {
        try {
            records.push_back(record::loadRecord(file));
        } catch (const record::RecordError &error) {
            console.message(recordErrorText(error));
            return kExitFileError;
        }
    }
    const bool withB = std::any_of(records.begin(), records.end(),
                                   [](const record::Record &r) { return !r.b.empty(); });
    RowLog rows("", measureHeader(withB));
    for (const record::Record &r : records)
        rows.write(measureRow(r, withB));
    return kExitOk;
}

} // namespace boardctl
