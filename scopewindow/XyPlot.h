// The picture of the "XY-Darstellung" window, drawn into a PaintBox: channel B against
// channel A on a square grid of 256 × 256 pixels, one pixel per sample unit, with lines
// every 32 units, and the samples as dots joined by lines. Pairs where either channel has
// no data are left out, and the line breaks there.
//
//   columnOfA(0) -> kGridLeft          rowOfB(255) -> kGridTop (a larger B lies higher)
#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <cstdint>
#include <span>

namespace ui {

class PaintBox;

namespace xyplot {

inline constexpr int kGridLeft = 34;
inline constexpr int kGridTop = 10;
inline constexpr int kGridSize = 256;
inline constexpr int kUnitsPerLine = 32;
inline constexpr QSize kImageSize{kGridLeft + kGridSize + 10, kGridTop + kGridSize + 36};

inline constexpr int columnOfA(int a) { return kGridLeft + a; }
inline constexpr int rowOfB(int b) { return kGridTop + kGridSize - 1 - b; }

struct Picture {
    std::span<const std::int32_t> a;
    std::span<const std::int32_t> b;   // as long as a
    QColor color;
    QString message;                   // centred when there is nothing to show
};

void draw(PaintBox &box, const Picture &picture);

} // namespace xyplot
} // namespace ui
