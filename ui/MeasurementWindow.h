// "Messwerte": a small tool window beside a scope with Minimum, Maximum, Spitze-Spitze,
// Mittelwert, Periode and Frequenz of each channel shown, over the shown samples.
#pragma once

#include "ShownSamples.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;

namespace ui {

class MeasurementWindow : public QWidget {
public:
    enum Row { Minimum, Maximum, PeakToPeak, Mean, Period, Frequency, kRowCount };

    explicit MeasurementWindow(QWidget *scope);

    // Runs when the window is hidden, also by its own close button.
    std::function<void()> onHidden;

    // Recomputes every value; "—" everywhere without a record.
    void showValues(const record::Record *shown, const ShownSpan &span);
    // The text of a value, channel 0 = A, 1 = B.
    QString valueText(int channel, Row row) const;
    // Whether the column of channel B is shown.
    bool showsChannelB() const;

    // Beside the scope's frame, top-aligned with it.
    void placeBeside(const QWidget &scope);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    std::array<std::array<QLabel *, kRowCount>, 2> m_values{};
    QLabel *m_headerB = nullptr;
};

} // namespace ui
