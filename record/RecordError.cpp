#include "record/RecordError.h"

#include "text/Quoted.h"

namespace record {

RecordError::RecordError(Problem problem_, int line_)
    : std::runtime_error("record file problem"), problem(problem_), line(line_)
{
}

std::string RecordError::excerpt(std::string_view text)
{
    // A UTF-8 character takes up to four bytes; one more character than a quote shows
    // keeps its "…".
    constexpr std::size_t kBytes = (text::kQuotedChars + 1) * 4;
    return std::string(text.substr(0, kBytes));
}

} // namespace record
