/*
 * Joins one poll's values into a comma-separated row in the order of kReadingsHeader.
 */
#include "pendra/core/ReadingsCsv.h"

#include "pendra/core/NumberText.h"
#include "pendra/core/Panel.h"

namespace pendra {

std::string readingsRow(record::Timestamp time, const std::array<int, 4> &words, int din)
{
    std::string row = record::formatTimestamp(time);
    const auto field = [&row](const std::string &text) {
        row += ',';
        row += text;
    };
    for (const int word : words)
        field(std::to_string(word));
    for (const int word : words)
        field(NumberText(word * PanelConstants::kAinVoltsPerCount));
    // A din outside 0 to 255 leaves its field empty, but the comma stays, so the row keeps ten
    // columns.
    field(din >= 0 && din <= 255 ? std::to_string(din) : std::string());
    return row;
}

} // namespace pendra
