// "Messwerte": a small tool window beside a scope with the measurements of each channel
// over the shown samples, one row per quantity in the order of measure::kQuantities
// (Minimum, Maximum, Spitze-Spitze, Mittelwert, Periode, Frequenz, RMS, Tastverhältnis,
// Anstiegszeit, Abfallzeit, Grundfrequenz (FFT)).
#pragma once

#include "Quantities.h"
#include "ShownSamples.h"
#include "ToolWindow.h"

#include <array>

class QLabel;

namespace ui {

class MeasurementWindow : public ToolWindow {
public:
    using Row = measure::Quantity;

    explicit MeasurementWindow(QWidget *scope);

    // Recomputes every value; "—" everywhere without a record.
    void showValues(const record::Record *shown, const ShownSpan &span);
    // The text of a value, channel 0 = A, 1 = B.
    QString valueText(int channel, Row row) const;
    // Whether the column of channel B is shown.
    bool showsChannelB() const;

private:
    std::array<std::array<QLabel *, measure::kQuantityCount>, 2> m_values{};
    QLabel *m_headerB = nullptr;
};

} // namespace ui
