// Which samples of the shown record a scope window shows: the span the measurements run
// over and the cursors read from, and where a pixel column of the drawing area lies.
#pragma once

#include "record/Record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace ui {

struct ShownSpan {
    int first = 0;          // record index of the first shown sample
    int count = 0;          // samples shown
    bool channelB = true;   // whether trace B is drawn
};

// The shown part of a channel's samples; empty when the channel does not reach that far.
inline std::span<const std::int32_t> shownSamples(const std::vector<std::int32_t> &samples,
                                                  const ShownSpan &span)
{
    if (span.first < 0 || span.count < 0 || int(samples.size()) < span.first + span.count)
        return {};
    return std::span(samples).subspan(std::size_t(span.first), std::size_t(span.count));
}

// What a scope window lends the record actions, the measurement window and the cursors.
struct ScopeView {
    const board::ScopeBoard *board = nullptr;   // the board whose records it shows
    // The record the drawing area shows (captured or opened), or nullptr before any.
    std::function<const record::Record *()> shownRecord;
    std::function<ShownSpan()> shownSpan;
    // Record index of the sample drawn at pixel column x of the drawing area.
    std::function<int(int x)> sampleAtColumn;
    // Pixel column where sample `index` is drawn (the cursor lines stand there).
    std::function<int(int index)> columnOfSample;
};

} // namespace ui
