/*
 * Turns sample values and thresholds into pixel rows counted from the top, with overflow-checked
 * subtraction.
 */
#include "tarnel/display/Geometry.h"

#include "widgets/NumberField.h"

namespace tarnel {

int traceRow(int offset, int sample)
{
    return ui::checkedSubtract(ui::checkedSubtract(kAreaHeight, offset), sample);
}

int markerTop(int threshold)
{
    return ui::checkedSubtract(kAreaHeight, threshold);
}

} // namespace tarnel
