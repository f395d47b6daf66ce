// `boardctl measure FILE...`: the measurement rows of saved records ("-": one record from
// standard input). Every file is read strictly, as the windows open them, before any row
// is printed, so a bad file among good ones prints nothing but the error. With several
// files a first column `file` names the file of each row, its control characters escaped
// as in messages, since the rows often go to a terminal.
#include "analysis/CsvNumber.h"
#include "analysis/MeasureColumns.h"
#include "boardctl/Commands.h"
#include "boardctl/Console.h"
#include "boardctl/ExitStatus.h"
#include "boardctl/OutputFiles.h"
#include "boardctl/RecordInput.h"
#include "device/FileMessages.h"
#include "record/RecordFile.h"
#include "text/Quoted.h"

#include <algorithm>
#include <vector>

namespace boardctl {

using analysis::csvField;
using analysis::measureHeader;
using analysis::measureRow;
using analysis::missingFundamental;
using device::recordErrorText;

int runMeasure(const Command &command, Console &console)
{
    std::vector<record::Record> records;
    for (const std::string &file : command.files) {
        try {
            records.push_back(readNamedRecord(file));
        } catch (const record::RecordError &error) {
            console.message(recordErrorText(error));
            return kExitFileError;
        }
    }
    const bool withB = std::any_of(records.begin(), records.end(),
                                   [](const record::Record &r) { return !r.b.empty(); });
    const bool named = records.size() > 1;
    if (const std::optional<std::string> why = missingFundamental())
        console.warning(*why);
    RowLog rows("", (named ? "file," : "") + measureHeader(withB));
    for (std::size_t i = 0; i < records.size(); ++i)
        rows.write((named ? csvField(text::printable(command.files[i], text::kWhole)) + "," : "")
                   + measureRow(records[i], withB));
    return kExitOk;
}

} // namespace boardctl
