// What the panel does with the board, without any window: the port steps of the start
// and of a port switch, one poll cycle, and the arithmetic that turns readings into bar
// widths and volt texts.
#pragma once

#include "framing/FramedLine.h"
#include "pendra/core/Board.h"
#include "serial/OpenFailure.h"

#include <array>
#include <string>
#include <vector>

class SerialLine;

namespace pendra {

struct PanelConstants {
    // The board's line, read time-out and poll interval are its descriptor's (kBoard).
    static constexpr int kStartIntervalMs = 100;    // Timer1 until the start has ended
    static constexpr double kAinVoltsPerCount = 0.005;
    static constexpr double kAoutVoltsPerCount = 0.02;
};

enum class Com { Com1 = 1, Com2 = 2 };

// OPENCOM's mode string for `com`: "COM1:19200,N,8,1".
std::string modeString(Com com);

struct StartOutcome {
    Com selected;   // the option button to mark
    bool opened;    // false: no port is open, "COM Error" is due
    std::vector<OpenFailure> failures;   // why each port tried did not open
};

// Opens COM1, else COM2; sets the read time-out in every case.
StartOutcome openAtStart(SerialLine &line);
// Closes the port, opens `com`, sets the read time-out in every case. True when it opened.
bool movePort(SerialLine &line, Com com);

// The inputs read by one poll cycle.
struct PollReadings {
    // Two answers for each analog word, one for the digital inputs.
    static constexpr int kAnswers = 9;

    // The rows in the order they are read: "AinA".."AinD", then "Din".
    static constexpr int kRows = 5;

    std::array<int, 4> words{};   // "AinA".."AinD", each 0 or more
    int digitalInputs = 0;        // as read, the no-data value included
    int answers = 0;              // answers that came, of kAnswers
    int answersInStep = 0;        // answers that came before the first one missing
    bool moreFollowed = false;    // bytes came beyond the last answer

    // Every answer came and nothing after them: the values are the board's own. Otherwise
    // a missing answer became part of a word (as 0 or a shifted byte) and a late or extra
    // byte may have shifted the others.
    bool full() const { return framing::ReplyVerdict{answers, kAnswers, moreFollowed}.complete(); }
    // How many rows, from the first, are the board's own values: those whose answers all
    // came before the first missing one. An answer that does not come may still arrive
    // late and be taken by a later read, so every row from the first missing answer on may
    // be out of step. A byte beyond the last answer may have shifted any of them: none.
    int rowsInStep() const;
};

// One poll cycle on the framed line: writes the output byte, then reads the inputs as
// readInputs does.
PollReadings pollBoard(framing::FramedLine &line, int outputByte);
// The reading half of a poll: drops stale received bytes (after a reply that came short or
// long, once the line has been quiet), reads the four analog words (56..59) and then the
// digital inputs, and looks for a byte beyond the last answer.
PollReadings readInputs(framing::FramedLine &line);

// What the input rows show after a poll: bars, volt texts, the Din text and boxes of the
// rows in step (PollReadings::rowsInStep); the other rows nothing: no bar, empty texts,
// every box clear, so that a board that did not answer is not taken for one whose inputs
// are all at 0.
struct InputsShown {
    std::array<float, 4> barWidthsTwips{};
    std::array<std::string, 4> voltTexts;
    std::string dinText;
    std::array<bool, 8> dinBits{};
};
InputsShown inputsShown(const PollReadings &readings);

// The output byte of eight boxes, bit 0 first.
int outputByte(const std::array<bool, 8> &checkedByBit);
// Bit `bit` (0..7) of an input value as the input box shows it.
bool inputBit(int value, int bit);

// Width in twips of an input's bar: 50 + word / 4 * 15, kept in single precision.
float shapeWidthTwips(int word);
// "5.115 V" for the word 1023.
std::string ainVoltText(int word);
// "5.1 V" for the scroll bar value 255.
std::string aoutVoltText(int value);

// A length in twips (1/1440 inch) as whole pixels at `dotsPerInch`.
int twipsToPixels(double twips, double dotsPerInch);

} // namespace pendra
