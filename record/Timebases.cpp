// Captions and times come from the boards' descriptors, so a renamed button cannot drift
// from the file.
#include "Timebases.h"

#include <stdexcept>

namespace record {
namespace {

const instrument::Timebase &timebase(Board board, int index)
{
    const auto table = descriptor(board).timebases;
    if (index < 0 || index >= int(table.size()))
        throw std::out_of_range("timebase index out of range");
    return table[std::size_t(index)];
}

} // namespace

int timebaseCount(Board board)
{
    return int(descriptor(board).timebases.size());
}

std::optional<int> timebaseIndex(Board board, std::string_view caption)
{
    for (int i = 0; i < timebaseCount(board); ++i)
        if (timebaseCaption(board, i) == caption)
            return i;
    return std::nullopt;
}

std::string_view timebaseCaption(Board board, int index)
{
    return timebase(board, index).caption;
}

double secondsPerSample(Board board, int index)
{
    return timebase(board, index).secondsPerSample();
}

double sampleTime(Board board, int index, int sample)
{
    return timebase(board, index).sampleTime(sample);
}

} // namespace record
