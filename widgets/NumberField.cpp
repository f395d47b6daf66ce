/*
 * Turns field text into checked integers and steps byte values, reporting bad input by exception.
 * The field steppers parse, check the range, step and only then write, so a throw comes before the
 * text changes. Nothing is kept between calls: the text itself is the value.
 */
#include "widgets/NumberField.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace ui {

ConversionError::ConversionError(const QString &text)
    : std::runtime_error(QStringLiteral("'%1' ist keine gültige ganze Zahl.").arg(text).toStdString())
{
}

RangeError::RangeError(long long value, long long low, long long high)
    : std::range_error(QStringLiteral("Bereichsfehler: %1 liegt nicht im Bereich %2 bis %3.")
                           .arg(value).arg(low).arg(high).toStdString())
{
}

OverflowError::OverflowError()
    : std::overflow_error("Integer-Überlauf: das Ergebnis liegt außerhalb des Zahlenbereichs.")
{
}

int parseInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // toInt checks the 32-bit range; the digit check keeps out anything but an optional
    // sign and decimal digits.
    const int value = trimmed.toInt(&ok, 10);
    // The empty test must come first, as trimmed[0] needs a character. A lone "-" passes the digit
    // check, having nothing left to test, and is refused through `ok`.
    const bool digitsOnly = !trimmed.isEmpty() &&
        std::all_of(trimmed.begin() + ((trimmed[0] == u'-' || trimmed[0] == u'+') ? 1 : 0),
                    trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!ok || !digitsOnly)
        throw ConversionError(text);
    return value;
}

int requireRange(long long value, int low, int high)
{
    if (value < low || value > high)
        throw RangeError(value, low, high);
    return int(value);
}

int checkedSubtract(long long a, long long b)
{
    // Subtracted in 64 bits, so int operands cannot wrap: -2147483648 - 1 gives -2147483649, which
    // the test below catches.
    const long long difference = a - b;
    if (difference < std::numeric_limits<int>::min() || difference > std::numeric_limits<int>::max())
        throw OverflowError();
    return int(difference);
}

int byteStepUp(int value)
{
    // The range is checked before the step: 255 becomes 256 and is held at 255, but 256 passed in
    // throws.
    return std::min(requireRange(value, 0, 255) + 1, 255);
}

int byteStepDown(int value)
{
    return std::max(requireRange(value, 0, 255) - 1, 0);
}

void stepByteFieldUp(QLineEdit &field)
{
    field.setText(QString::number(byteStepUp(parseInteger(field.text()))));
}

void stepByteFieldDown(QLineEdit &field)
{
    field.setText(QString::number(byteStepDown(parseInteger(field.text()))));
}

} // namespace ui
