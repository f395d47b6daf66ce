// Captions come from the cores' tables, so a renamed button cannot drift from the file.
#include "Timebases.h"

#include "borvis/core/Settings.h"
#include "tarnel/core/Settings.h"

#include <array>
#include <stdexcept>

namespace record {
namespace {

// Borvis draws 15 sample intervals per division; its table holds no times, so the
// microseconds per division of its captions stand here in the same order.
constexpr std::array<double, 10> kBorvisMicrosecondsPerDivision{
    50, 100, 200, 500, 1'000, 2'000, 5'000, 10'000, 20'000, 50'000};
static_assert(kBorvisMicrosecondsPerDivision.size() == borvis::kTimebases.size());
constexpr double kBorvisSamplesPerDivision = 15;

void checkIndex(Board board, int index)
{
    if (index < 0 || index >= timebaseCount(board))
        throw std::out_of_range("timebase index out of range");
}

} // namespace

int timebaseCount(Board board)
{
    return board == Board::Tarnel ? int(tarnel::kTimebases.size())
                                  : int(borvis::kTimebases.size());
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
    checkIndex(board, index);
    return board == Board::Tarnel ? std::string_view(tarnel::kTimebases[index].caption)
                                  : borvis::kTimebases[index].caption;
}

double secondsPerSample(Board board, int index)
{
    checkIndex(board, index);
    // One division of exact integers: the quotient is the double nearest the true time.
    if (board == Board::Tarnel)
        return double(tarnel::kTimebases[index].nanosecondsPerSample) / 1e9;
    return kBorvisMicrosecondsPerDivision[index] / (kBorvisSamplesPerDivision * 1e6);
}

double sampleTime(Board board, int index, int sample)
{
    checkIndex(board, index);
    if (board == Board::Tarnel)
        return double(sample * tarnel::kTimebases[index].nanosecondsPerSample) / 1e9;
    return sample * kBorvisMicrosecondsPerDivision[index] / (kBorvisSamplesPerDivision * 1e6);
}

} // namespace record
