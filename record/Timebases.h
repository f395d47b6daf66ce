// The scopes' timebases as the record file names them: the button's caption and the time
// per sample, from the board's descriptor.
#pragma once

#include "board/ScopeBoard.h"

#include <optional>
#include <string_view>

namespace record {

int timebaseCount(const board::ScopeBoard &scope);
// Index of the caption in the board's timebase table, or nullopt for an unknown caption.
std::optional<int> timebaseIndex(const board::ScopeBoard &scope, std::string_view caption);
std::string_view timebaseCaption(const board::ScopeBoard &scope, int index);
double secondsPerSample(const board::ScopeBoard &scope, int index);
// Time of sample `sample` after the record's first sample: sample times the time per sample,
// computed as one division of exact integers so that the result is the
// double nearest the true time (5 * 1e-6 as a product would give 4.9999999999999996e-06).
double sampleTime(const board::ScopeBoard &scope, int index, int sample);

} // namespace record
