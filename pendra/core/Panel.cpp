/*
 * Runs the panel's exchange with the board and turns the answers into what the input rows show.
 * openAtStart or movePort opens a port first; pollBoard then writes the outputs over that line and
 * hands on to readInputs, which fills a PollReadings and counts its answers. inputsShown asks that
 * count, through rowsInStep, how many rows may be shown before it converts any. The other
 * functions are plain arithmetic and keep no state.
 */
#include "pendra/core/Panel.h"

#include "framing/FramedLine.h"
#include "pendra/core/NumberText.h"
#include "pendra/core/VaroOperations.h"
#include "serial/SerialLine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pendra {
namespace {

// Counts the answers of a poll as they are read.
class AnswerCount {
public:
    explicit AnswerCount(PollReadings &readings) : m_readings(readings) {}
    void operator()(int answer)
    {
        // Once an answer is missing, m_missed stays set: later ones still raise answers but no
        // longer answersInStep. With only the third of nine missing, answers ends at 8 and
        // answersInStep at 2.
        if (answer == SerialLine::kNoData) {
            m_missed = true;
            return;
        }
        ++m_readings.answers;
        if (!m_missed)
            ++m_readings.answersInStep;
    }

private:
    PollReadings &m_readings;
    bool m_missed = false;
};

constexpr int kAnswersPerWord = 2;

} // namespace

std::string modeString(Com com)
{
    return "COM" + std::to_string(int(com)) + std::string(kBoard.lineMode);
}

int PollReadings::rowsInStep() const
{
    if (full())
        return kRows;
    // Without extra bytes the division below rounds down: 5 answers in step give 2 rows, and the
    // half-read third word is left out.
    if (moreFollowed)
        return 0;
    // Din, the last row, has one answer: short of all of them, only words are whole.
    return answersInStep / kAnswersPerWord;
}

StartOutcome openAtStart(SerialLine &line)
{
    StartOutcome outcome{Com::Com1, line.OPENCOM(modeString(Com::Com1)) != 0, {}};
    if (!outcome.opened) {
        outcome.failures.push_back(line.lastOpenFailure());
        // COM2 stays selected even when it does not open either; failures then holds both reasons,
        // COM1's first.
        outcome.selected = Com::Com2;
        outcome.opened = line.OPENCOM(modeString(Com::Com2)) != 0;
        if (!outcome.opened)
            outcome.failures.push_back(line.lastOpenFailure());
    }
    line.TIMEOUTS(kBoard.readTimeoutMs);
    return outcome;
}

bool movePort(SerialLine &line, Com com)
{
    line.CLOSECOM();
    const bool opened = line.OPENCOM(modeString(com)) != 0;
    line.TIMEOUTS(kBoard.readTimeoutMs);
    return opened;
}

PollReadings pollBoard(framing::FramedLine &framed, int outputByte)
{
    WriteDout(framed.line(), outputByte);
    return readInputs(framed);
}

PollReadings readInputs(framing::FramedLine &framed)
{
    // A late answer of the last tick would otherwise shift every read of this one.
    framed.begin();
    SerialLine &line = framed.line();
    PollReadings readings;
    AnswerCount count(readings);
    try {
        for (int row = 0; row < int(readings.words.size()); ++row) {
            const WordAnswers answers = ReadAinAnswers(line, VaroCommand::kReadAinWordFirst + row);
            readings.words[row] = wordOf(answers);
            count(answers.high);
            count(answers.low);
        }
        readings.digitalInputs = ReadDin(line);
        count(readings.digitalInputs);
    } catch (...) {
        // A poll cut short by an error leaves answers under way, as a short reply does.
        framed.end(0, PollReadings::kAnswers);
        throw;
    }
    readings.moreFollowed = framed.end(readings.answers, PollReadings::kAnswers).moreFollowed;
    return readings;
}

InputsShown inputsShown(const PollReadings &readings)
{
    InputsShown shown;
    const int rows = readings.rowsInStep();
    for (int row = 0; row < std::min(rows, int(readings.words.size())); ++row) {
        shown.barWidthsTwips[row] = shapeWidthTwips(readings.words[row]);
        shown.voltTexts[row] = ainVoltText(readings.words[row]);
    }
    // Din is converted only when all five rows are in step, so the no-data value never reaches its
    // text or boxes.
    if (rows < PollReadings::kRows)
        return shown;
    shown.dinText = NumberText(readings.digitalInputs);
    for (int bit = 0; bit < 8; ++bit)
        shown.dinBits[bit] = inputBit(readings.digitalInputs, bit);
    return shown;
}

int outputByte(const std::array<bool, 8> &checkedByBit)
{
    int value = 0;
    // Boxes 0 and 2 checked give 1 + 4 = 5.
    for (int bit = 0; bit < 8; ++bit)
        value += int(checkedByBit[bit]) << bit;
    return value;
}

bool inputBit(int value, int bit)
{
    return (value & (1 << bit)) != 0;
}

float shapeWidthTwips(int word)
{
    // Dividing by 4.0 keeps the fraction: 1023 gives 50 + 255.75 * 15 = 3886.25 twips, and 0 still
    // gives 50.
    return float(50.0 + word / 4.0 * 15.0);
}

std::string ainVoltText(int word)
{
    return NumberText(word * PanelConstants::kAinVoltsPerCount) + " V";
}

std::string aoutVoltText(int value)
{
    return NumberText(value * PanelConstants::kAoutVoltsPerCount) + " V";
}

int twipsToPixels(double twips, double dotsPerInch)
{
    // Rounds to the nearest pixel: 3886.25 twips at 96 dots per inch are 259.08, so 259.
    return int(std::lround(twips * dotsPerInch / 1440.0));
}

} // namespace pendra
