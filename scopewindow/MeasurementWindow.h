// "Messwerte": a small tool window beside a scope with the measurements of each channel,
// one row per quantity in the order of measure::kQuantities (Minimum, Maximum,
// Spitze-Spitze, Mittelwert, Periode, Frequenz, RMS (AC), Tastverhältnis, Anstiegszeit,
// Abfallzeit, Grundfrequenz (FFT)). At first it measures the whole record, as `boardctl
// measure` does with the same functions; where the scope shows only part of the record,
// a second choice above the table measures the shown samples instead. The choices name
// what they measure ("Ganze Aufnahme (2050 Werte)", "Angezeigt (Werte 1–500)").
#pragma once

#include "measure/Quantities.h"
#include "scopewindow/ShownSamples.h"
#include "widgets/ToolWindow.h"

#include <array>
#include <optional>

class QLabel;
class QRadioButton;

namespace ui {

class MeasurementWindow : public ToolWindow {
public:
    using Row = measure::Quantity;
    enum class Part { Whole, Shown };

    explicit MeasurementWindow(QWidget *scope);

    // Recomputes every value; "—" everywhere without a record.
    void showValues(const record::Record *shown, const ShownSpan &span);
    // The text of a value as the table shows it, channel 0 = A, 1 = B.
    QString valueText(int channel, Row row) const;
    // The choice of what the table measures; the one for the shown samples is hidden while
    // the scope shows the whole record.
    QRadioButton &partChoice(Part part) const { return *m_partChoices[std::size_t(part)]; }
    // Whether the column of channel B is shown.
    bool showsChannelB() const;

private:
    void fill();

    std::array<QRadioButton *, 2> m_partChoices{};
    std::array<std::array<QLabel *, measure::kQuantityCount>, 2> m_values{};
    QLabel *m_headerB = nullptr;
    // What showValues was given last.
    std::optional<record::Record> m_shown;
    ShownSpan m_span;
};

} // namespace ui
