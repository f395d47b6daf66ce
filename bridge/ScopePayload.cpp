/*
 * Builds one flat JSON object from a record, the header's fields first and the measurement columns
 * after them, in the order they were inserted.
 */
#include "bridge/ScopePayload.h"

#include "analysis/MeasureColumns.h"
#include "record/RecordFile.h"
#include "text/Decimal.h"

#include <nlohmann/json.hpp>

namespace bridge {

std::string scopeStateJson(const record::Record &record)
{
    nlohmann::ordered_json state;
    // The whole-number reading is tried first, so 2 is written as 2 and not as 2.0.
    for (const auto &[key, value] : record::headerFields(record)) {
        // The header's numbers (seconds_per_sample, channels, threshold, ...) as numbers;
        // its words and times as text.
        if (const std::optional<int> whole = text::parseSignedDecimal(value))
            state[key] = *whole;
        else if (const std::optional<double> number = text::parseNumber(value))
            state[key] = *number;
        else
            state[key] = value;
    }
    for (const analysis::Column &column : analysis::measureColumns(record, analysis::measuresB(record)))
        state[column.name] = column.value ? nlohmann::ordered_json(*column.value) : nlohmann::ordered_json(nullptr);
    // Bytes that are not UTF-8 become replacement characters; the default handler would throw.
    return state.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace bridge
