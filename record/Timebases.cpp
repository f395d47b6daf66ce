// Captions and times come from the boards' descriptors, so a renamed button cannot drift
// from the file.
#include "record/Timebases.h"

#include <stdexcept>

namespace record {
namespace {

// The lookups by index below go through this check, so an index outside the table throws
// std::out_of_range instead of reading past its end. For a table of 12 timebases, 0 to 11 pass and
// -1 and 12 throw.
const board::Timebase &timebase(const board::ScopeBoard &scope, int index)
{
    if (index < 0 || index >= int(scope.timebases.size()))
        throw std::out_of_range("timebase index out of range");
    return scope.timebases[std::size_t(index)];
}

} // namespace

int timebaseCount(const board::ScopeBoard &scope)
{
    return int(scope.timebases.size());
}

// Compares the whole caption, case included, in table order; the first match wins, so captions
// must be unique within a board.
std::optional<int> timebaseIndex(const board::ScopeBoard &scope, std::string_view caption)
{
    for (int i = 0; i < timebaseCount(scope); ++i)
        if (timebaseCaption(scope, i) == caption)
            return i;
    return std::nullopt;
}

std::string_view timebaseCaption(const board::ScopeBoard &scope, int index)
{
    return timebase(scope, index).caption;
}

double secondsPerSample(const board::ScopeBoard &scope, int index)
{
    return timebase(scope, index).secondsPerSample();
}

double sampleTime(const board::ScopeBoard &scope, int index, int sample)
{
    return timebase(scope, index).sampleTime(sample);
}

} // namespace record
