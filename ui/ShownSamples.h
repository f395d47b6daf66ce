// Which samples of the shown record a scope window shows: the span the measurements run
// over and the cursors read from, and where a pixel column of the drawing area lies.
#pragma once

#include "Record.h"

#include <functional>
#include <optional>

namespace ui {

struct ShownSpan {
    int first = 0;          // record index of the first shown sample
    int count = 0;          // samples shown
    bool channelB = true;   // whether trace B is drawn
};

// What a scope window lends the record actions, the measurement window and the cursors.
struct ScopeView {
    record::Board board = record::Board::Tarnel;
    // The record the drawing area shows (captured or opened), or nullptr before any.
    std::function<const record::Record *()> shownRecord;
    std::function<ShownSpan()> shownSpan;
    // Record index of the sample drawn at pixel column x of the drawing area.
    std::function<int(int x)> sampleAtColumn;
    // Pixel column where sample `index` is drawn (the cursor lines stand there).
    std::function<int(int index)> columnOfSample;
};

} // namespace ui
