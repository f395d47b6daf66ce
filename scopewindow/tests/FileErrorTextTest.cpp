// The windows' German sentences for every problem of the record reader and for the
// writers' failures: the text of each, the line before it, the path before that, and
// quoted file text escaped and cut short.
#include "scopewindow/FileErrorText.h"

#include <gtest/gtest.h>

namespace {

using record::Problem;
using record::RecordError;

// Builds record errors by hand, without reading a file, and compares the German sentence made from
// each with the exact text expected. The details of an error all have defaults, so a case names
// just those its sentence uses, and made() copies them into a RecordError. The first test checks
// the bare problem sentences; the second checks the full texts of failed opens and saves, where a
// path and, for system failures, an error code join in.
struct Details {
    std::string found = {};
    std::string expected = {};
    std::string subject = {};
    long long number = 0;
    long long limit = 0;
};

RecordError made(Problem problem, int line, const Details &d = {})
{
    // The meaning of number and limit changes with the problem. For LineTooLong they are the size
    // found and the most allowed, 1000000 and 4096; for BadHeaderNumber they are the two ends of
    // the valid range, -1 and 255; for WrongIndex number is the index expected.
    RecordError error(problem, line);
    error.found = d.found;
    error.expected = d.expected;
    error.subject = d.subject;
    error.number = d.number;
    error.limit = d.limit;
    return error;
}

TEST(FileErrorTextTest, EveryProblemOfARecordFileInGerman)
{
    // Designated initializers must follow the order in which the fields are declared: found,
    // expected, subject, number, limit. In the last case the length 5 keeps the NUL, which would
    // otherwise end the string. The 5 bytes and 55 of the 200 nines make 60 characters before the
    // "…", so the cut counts characters of the file and not the longer escapes such as \x1b.
    const std::pair<RecordError, std::string> cases[] = {
        {made(Problem::TooLarge, 0, {.number = 3145728}), "Datei ist größer als 1 MiB (3145728 Bytes)"},
        {made(Problem::StreamTooLarge, 0, {.limit = 1048576}), "Datei ist größer als 1 MiB"},
        {made(Problem::ByteOrderMark, 1), "Zeile 1: UTF-16-Byte-Order-Mark am Dateianfang (UTF-8 erwartet)"},
        {made(Problem::CarriageReturn, 1), "Zeile 1: CR, das keine Zeile beendet (LF oder CR LF erwartet)"},
        {made(Problem::LineTooLong, 17, {.number = 1000000, .limit = 4096}),
         "Zeile 17: Zeile mit 1000000 Bytes (höchstens 4096 erwartet)"},
        {made(Problem::NotARecord, 1, {.expected = "# boardhost record"}),
         "Zeile 1: '# boardhost record' erwartet: keine Aufnahme"},
        {made(Problem::MissingHeader, 3, {.expected = "# captured: "}), "Zeile 3: Kopfzeile '# captured: …' fehlt"},
        {made(Problem::WrongHeader, 7, {.found = "# channels: 2", .expected = "# edge: "}),
         "Zeile 7: '# edge: …' erwartet, '# channels: 2' gefunden"},
        {made(Problem::UnknownBoard, 2, {.found = "zora"}), "Zeile 2: unbekanntes Board 'zora'"},
        {made(Problem::OtherBoard, 2, {.found = "borvis", .expected = "tarnel", .subject = "borvis"}),
         "Zeile 2: Aufnahme von borvis, nicht von tarnel"},
        {made(Problem::BadTimestamp, 3, {.found = "2026-13-16T14:55:02.123Z"}),
         "Zeile 3: '2026-13-16T14:55:02.123Z' ist keine UTC-Zeit (JJJJ-MM-TTThh:mm:ss.sssZ)"},
        {made(Problem::UnknownTimebase, 4, {.found = "3us/Teil"}), "Zeile 4: unbekannte Zeitbasis '3us/Teil'"},
        {made(Problem::WrongSecondsPerSample, 5, {.found = "2e-06", .expected = "1e-06", .subject = "25us/Teil"}),
         "Zeile 5: '2e-06' passt nicht zur Zeitbasis 25us/Teil (1e-06 erwartet)"},
        {made(Problem::BadTriggerSource, 6, {.found = "C"}), "Zeile 6: 'C' ist keine Triggerquelle (A, B oder Ext)"},
        {made(Problem::BadEdge, 7, {.found = "up"}), "Zeile 7: 'up' ist keine Flanke (rising oder falling)"},
        {made(Problem::BadHeaderNumber, 9, {.found = "0128", .subject = "threshold", .number = -1, .limit = 255}),
         "Zeile 9: '0128' ist kein gültiger Wert für threshold (-1 bis 255)"},
        {made(Problem::BadReply, 10, {.found = "all"}), "Zeile 10: 'all' ist keine Antwortangabe ('R of E bytes')"},
        {made(Problem::WrongReplyLength, 10, {.number = 2051, .limit = 4101}),
         "Zeile 10: Antwortlänge 2051 passt nicht, 4101 erwartet"},
        {made(Problem::ReceivedOutOfRange, 10, {.found = "4102 of 4101 bytes", .limit = 4101}),
         "Zeile 10: '4102 of 4101 bytes': empfangene Bytes außerhalb von 0 bis 4101"},
        {made(Problem::MoreFollowedButShort, 10, {.found = "1 of 4101 bytes, more followed"}),
         "Zeile 10: '1 of 4101 bytes, more followed': 'more followed' nur bei vollständiger Antwort"},
        {made(Problem::MissingColumnRow, 11, {.expected = "index,time_s,A,B"}),
         "Zeile 11: Spaltenzeile 'index,time_s,A,B' fehlt"},
        {made(Problem::WrongColumnRow, 11, {.found = "index,time_s,A", .expected = "index,time_s,A,B"}),
         "Zeile 11: Spaltenzeile 'index,time_s,A,B' erwartet, 'index,time_s,A' gefunden"},
        {made(Problem::TooFewRows, 2061, {.number = 2049, .limit = 2050}),
         "Zeile 2061: 2050 Datenzeilen erwartet, nur 2049 gefunden"},
        {made(Problem::TooManyRows, 2062, {.limit = 2050}), "Zeile 2062: mehr als 2050 Datenzeilen"},
        {made(Problem::WrongFieldCount, 17, {.number = 4, .limit = 3}), "Zeile 17: 3 Felder erwartet, 4 gefunden"},
        {made(Problem::WrongIndex, 17, {.found = "6", .number = 5}), "Zeile 17: Index 5 erwartet, '6' gefunden"},
        {made(Problem::WrongTime, 17, {.found = "1e308", .expected = "5e-06", .number = 5}),
         "Zeile 17: '1e308' ist nicht die Zeit von Abtastwert 5 (5e-06 erwartet)"},
        {made(Problem::BadSample, 17, {.found = "300"}), "Zeile 17: '300' ist kein Abtastwert (0 bis 255)"},
        {made(Problem::SamplesDisagreeWithReply, 10, {.number = 4100, .limit = 4101}),
         "Zeile 10: 4100 Werte in der Datei, die Antwortzeile nennt 4101 empfangene Bytes"},
        // What a file says reaches the box escaped and short, a NUL included.
        {made(Problem::BadSample, 17, {.found = std::string("\x1b[2J\0", 5) + std::string(200, '9')}),
         "Zeile 17: '\\x1b[2J\\x00" + std::string(55, '9') + "…' ist kein Abtastwert (0 bis 255)"},
    };
    // Compares UTF-8 strings, so that a failing case prints its umlauts and escapes readably.
    for (const auto &[error, text] : cases)
        EXPECT_EQ(ui::recordProblemText(error).toStdString(), text);
}

TEST(FileErrorTextTest, OpenAndSaveFailuresNameThePathWhole)
{
    // 86 characters, more than the 60 after which quoted file text is cut, so the test fails if a
    // path is ever shortened by the same rule.
    const std::string folder = "/home/" + std::string(80, 'u');
    RecordError open = made(Problem::BadSample, 17, {.found = "300"});
    open.path = folder + "/bad.csv";
    EXPECT_EQ(ui::openErrorText(open).toStdString(),
              "Öffnen von '" + folder + "/bad.csv' fehlgeschlagen: Zeile 17: '300' ist kein Abtastwert (0 bis 255)");
    // With CannotOpen the sentence after the colon is the message of the error code, in the
    // system's English, and no line is named.
    RecordError missing(Problem::CannotOpen);
    missing.path = "/tmp/none.csv";
    missing.reason = std::make_error_code(std::errc::no_such_file_or_directory);
    EXPECT_EQ(ui::openErrorText(missing), "Öffnen von '/tmp/none.csv' fehlgeschlagen: No such file or directory");

    using files::FileError;
    // Kind::System takes its reason from the error code given with it.
    EXPECT_EQ(ui::saveErrorText(FileError("/tmp/plain/rec.csv", FileError::Kind::System,
                                          std::make_error_code(std::errc::not_a_directory))),
              "Speichern von '/tmp/plain/rec.csv' fehlgeschlagen: Not a directory");
    // NotAFile comes without an error code, so the German sentence for the kind stands where the
    // system's message would be.
    EXPECT_EQ(ui::saveErrorText(FileError("/tmp/disk", FileError::Kind::NotAFile)).toStdString(),
              "Speichern von '/tmp/disk' fehlgeschlagen: keine Datei, kein FIFO und kein Zeichengerät");
}

} // namespace
