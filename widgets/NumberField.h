// Whole numbers held as text in edit fields, parsed at each use, and the byte field's
// plus/minus step. Errors carry German messages that the error box shows.
#pragma once

#include <QString>

#include <stdexcept>

class QLineEdit;

namespace ui {

// A text that is not a decimal whole number in signed 32-bit range.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &text);
};

// A number outside the range its use allows.
class RangeError : public std::range_error {
public:
    RangeError(long long value, long long low, long long high);
};

// A result that leaves the signed 32-bit range.
class OverflowError : public std::overflow_error {
public:
    OverflowError();
};

// Optional sign and decimal digits, surrounding blanks ignored. Throws ConversionError.
int parseInteger(const QString &text);
// The value itself when it lies in low..high, else throws RangeError.
int requireRange(long long value, int low, int high);
// a - b, or throws OverflowError when it leaves the signed 32-bit range.
int checkedSubtract(long long a, long long b);

// The byte field's step: up gives value + 1 but 255 at 254 and 255; down gives value - 1
// but 0 at 0 and 1. `value` must lie in 0..255, else RangeError.
int byteStepUp(int value);
int byteStepDown(int value);

// Reads `field`, steps it and writes the result back as plain decimal text. On a bad
// text throws ConversionError or RangeError and leaves the text as it was.
void stepByteFieldUp(QLineEdit &field);
void stepByteFieldDown(QLineEdit &field);

} // namespace ui
