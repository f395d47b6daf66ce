// Where the display puts things: the drawing area's size, the graticule, the rows of
// samples and the trigger marker. Pure functions, so tests can check them without painting.
#pragma once

#include "tarnel/core/Capture.h"

namespace tarnel {

inline constexpr int kAreaWidth = 500;
inline constexpr int kAreaHeight = 260;
inline constexpr int kDivisionHeight = 26;
inline constexpr int kHorizontalLines = 11;    // 0..260 in steps of 26; the last falls outside
inline constexpr int kVerticalLines = 32;      // enough to cross the area at spacing 16
inline constexpr int kWindowSamples = 500;     // one sample per pixel column
// The window shows samples start + 1 .. start + 500, so the last start keeps them in the record.
inline constexpr int kLastWindowStart = kSamplesPerChannel - 1 - kWindowSamples;   // 1549
// The scroll bar's large step, in samples.
inline constexpr int kScrollLargeStep = 50;

// Row of sample `sample` of a channel whose zero line lies `offset` pixels above the
// bottom: 260 - offset - sample. Throws ui::OverflowError outside the signed 32-bit range.
int traceRow(int offset, int sample);

// Top of the trigger marker in window coordinates for threshold `threshold`: the marker,
// 10 pixels high, is then centred on the row of that sample at offset 0 (area top 5).
int markerTop(int threshold);

} // namespace tarnel
