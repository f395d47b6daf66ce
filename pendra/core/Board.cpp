#include "Board.h"

#include "NumberText.h"
#include "Panel.h"
#include "VaroOperations.h"

#include "Decimal.h"

namespace pendra {
namespace {

// The mode string's tail after the port's name, as the panel opens its ports.
constexpr std::string_view kLineMode = std::string_view(PanelConstants::kModeCom1).substr(4);
static_assert(kLineMode == ":19200,N,8,1");

board::IoReading poll(framing::FramedLine &line, std::optional<int> digitalOutputs)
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

void writeDigital(SerialLine &line, int value)
{
    WriteDout(line, value);
}

void writeAnalog(SerialLine &line, board::AnalogOutput output, int value)
{
    WriteAout(line, output == board::AnalogOutput::A ? VaroCommand::kWriteAoutA : VaroCommand::kWriteAoutB, value);
}

} // namespace

const board::IoBoard kBoard{"varo",
                            kLineMode,
                            PanelConstants::kReadTimeout,
                            PanelConstants::kPollIntervalMs,
                            poll,
                            writeDigital,
                            writeAnalog};

} // namespace pendra
