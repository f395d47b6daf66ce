#include "pendra/core/Board.h"

#include "pendra/core/NumberText.h"
#include "pendra/core/Panel.h"
#include "pendra/core/VaroOperations.h"
#include "text/Decimal.h"

namespace pendra {

board::IoReading pollInputs(framing::FramedLine &line, std::optional<int> digitalOutputs)
{
    // A plain read leaves the outputs as they are; the panel's tick writes them first.
    if (digitalOutputs)
        WriteDout(line.line(), *digitalOutputs);
    const PollReadings readings = readInputs(line);
    board::IoReading reading;
    reading.words = readings.words;
    for (std::size_t input = 0; input < readings.words.size(); ++input)
        // The value the panel's volt text shows, not the product's further digits.
        reading.volts[input] =
            text::parseNumber(NumberText(readings.words[input] * PanelConstants::kAinVoltsPerCount)).value_or(0);
    reading.digitalInputs = readings.digitalInputs;
    reading.inStep = readings.rowsInStep();
    reading.complete = readings.full();
    return reading;
}

void writeDigitalOutputs(SerialLine &line, int value)
{
    WriteDout(line, value);
}

void writeAnalogOutput(SerialLine &line, board::AnalogOutput output, int value)
{
    WriteAout(line, output == board::AnalogOutput::A ? VaroCommand::kWriteAoutA : VaroCommand::kWriteAoutB, value);
}

} // namespace pendra
