// Where the display puts things: the drawing area, its graticule, sample points and the
// trigger marker. Pure functions, so that tests can check positions without painting;
// a result outside the signed 32-bit range throws ui::OverflowError.
#pragma once

#include "widgets/NumberField.h"

#include <array>
#include <cstdint>

namespace borvis {

inline constexpr int kAreaWidth = 900;    // pixels; 30 divisions of 30
inline constexpr int kAreaHeight = 260;   // pixels; 10 divisions of 26
inline constexpr int kColumns = 30;
inline constexpr int kRows = 10;
inline constexpr int kColumnWidth = kAreaWidth / kColumns;
inline constexpr int kRowHeight = kAreaHeight / kRows;
// Marker top in the window at trigger level 0: the arrow then points at the bottom rows.
inline constexpr int kMarkerTopAtLevelZero = 250;

// Row of a channel's zero line for an offset above the row just below the area.
inline int zeroLine(int offset)
{
    return ui::checkedSubtract(kAreaHeight, offset);
}

// Row of a sample: a larger sample lies higher.
inline int sampleRow(int zeroLine, std::int32_t sample)
{
    return ui::checkedSubtract(zeroLine, sample);
}

// Trace B lies one sample step to the right of trace A.
constexpr int traceAX(int index) { return 2 * index; }
constexpr int traceBX(int index) { return 2 * index + 2; }

inline int markerTop(int level)
{
    return ui::checkedSubtract(kMarkerTopAtLevelZero, level);
}

// The division labels under the area, every fifth line, in window coordinates.
struct DivisionLabel {
    const char *name;
    const char *caption;
    int left;
};
inline constexpr int kDivisionLabelTop = 260;
inline constexpr std::array<DivisionLabel, 7> kDivisionLabels{{
    {"Label8", "0", 0},
    {"Label5", "5", 150},
    {"Label6", "10", 295},
    {"Label7", "15", 445},
    {"Label9", "20", 595},
    {"Label10", "25", 750},
    {"Label11", "30", 885},
}};

} // namespace borvis
