/*
 * Composes the German sentences a user reads when a record file cannot be opened or a file cannot
 * be saved. A RecordError goes through problemText(), which picks the sentence by problem and
 * fills in the error's texts and numbers; recordProblemText() puts the line number in front, and
 * openErrorText() wraps that with the path. saveErrorText() takes the shorter way from a FileError
 * and shares only the path quoting.
 */
#include "FileErrorText.h"

#include "Quoted.h"

#include <string>

namespace ui {
namespace {

using record::Problem;

std::string q(std::string_view text)
{
    return text::quoted(text);
}

std::string n(long long value)
{
    return std::to_string(value);
}

std::string pathText(const std::filesystem::path &path)
{
    // u8string() gives UTF-8 on every platform, which fromStdString() in the callers expects. It
    // holds char8_t, which does not convert to std::string, hence the copy by iterators.
    const std::u8string utf8 = path.u8string();
    return text::quoted(std::string(utf8.begin(), utf8.end()), '\'', text::kWhole);
}

// The meaning of number and limit depends on the problem, so whoever fills a RecordError has to
// match the case here. For BadHeaderNumber they are the lowest and highest valid value, for
// WrongIndex number is the index expected, and for TooFewRows limit is the count expected: number
// 3 and limit 500 give "500 Datenzeilen erwartet, nur 3 gefunden".
std::string problemText(const record::RecordError &e)
{
    // There is no default, so a compiler can warn when a new Problem has no case; a value without
    // one falls through to the general text at the end.
    switch (e.problem) {
    case Problem::CannotOpen: return e.reason.message();
    case Problem::TooLarge: return "Datei ist größer als 1 MiB (" + n(e.number) + " Bytes)";
    case Problem::ByteOrderMark: return "Byte-Order-Mark am Dateianfang (UTF-8 ohne BOM erwartet)";
    case Problem::CarriageReturn: return "Zeilenende CR LF oder CR (nur LF erwartet)";
    case Problem::LineTooLong: return "Zeile mit " + n(e.number) + " Bytes (höchstens " + n(e.limit) + " erwartet)";
    case Problem::NotARecord: return q(e.expected) + " erwartet: keine Aufnahme";
    case Problem::MissingHeader: return "Kopfzeile " + q(e.expected + "…") + " fehlt";
    case Problem::WrongHeader: return q(e.expected + "…") + " erwartet, " + q(e.found) + " gefunden";
    case Problem::UnknownBoard: return "unbekanntes Board " + q(e.found);
    case Problem::OtherBoard: return "Aufnahme von " + e.found + ", nicht von " + e.expected;
    case Problem::BadTimestamp: return q(e.found) + " ist keine UTC-Zeit (JJJJ-MM-TTThh:mm:ss.sssZ)";
    case Problem::UnknownTimebase: return "unbekannte Zeitbasis " + q(e.found);
    case Problem::WrongSecondsPerSample:
        return q(e.found) + " passt nicht zur Zeitbasis " + e.subject + " (" + e.expected + " erwartet)";
    case Problem::BadTriggerSource: return q(e.found) + " ist keine Triggerquelle (A, B oder Ext)";
    case Problem::BadEdge: return q(e.found) + " ist keine Flanke (rising oder falling)";
    case Problem::BadHeaderNumber:
        return q(e.found) + " ist kein gültiger Wert für " + e.subject + " (" + n(e.number) + " bis " + n(e.limit) + ")";
    case Problem::BadReply: return q(e.found) + " ist keine Antwortangabe ('R of E bytes')";
    case Problem::WrongReplyLength: return "Antwortlänge " + n(e.number) + " passt nicht, " + n(e.limit) + " erwartet";
    case Problem::ReceivedOutOfRange: return q(e.found) + ": empfangene Bytes außerhalb von 0 bis " + n(e.limit);
    case Problem::MoreFollowedButShort: return q(e.found) + ": 'more followed' nur bei vollständiger Antwort";
    case Problem::MissingColumnRow: return "Spaltenzeile " + q(e.expected) + " fehlt";
    case Problem::WrongColumnRow: return "Spaltenzeile " + q(e.expected) + " erwartet, " + q(e.found) + " gefunden";
    case Problem::TooFewRows: return n(e.limit) + " Datenzeilen erwartet, nur " + n(e.number) + " gefunden";
    case Problem::TooManyRows: return "mehr als " + n(e.limit) + " Datenzeilen";
    case Problem::WrongFieldCount: return n(e.limit) + " Felder erwartet, " + n(e.number) + " gefunden";
    case Problem::WrongIndex: return "Index " + n(e.number) + " erwartet, " + q(e.found) + " gefunden";
    case Problem::WrongTime:
        return q(e.found) + " ist nicht die Zeit von Abtastwert " + n(e.number) + " (" + e.expected + " erwartet)";
    case Problem::BadSample: return q(e.found) + " ist kein Abtastwert (0 bis 255)";
    case Problem::SamplesDisagreeWithReply:
        return n(e.number) + " Werte in der Datei, die Antwortzeile nennt " + n(e.limit) + " empfangene Bytes";
    }
    return "unbekannter Fehler";
}

} // namespace

QString recordProblemText(const record::RecordError &error)
{
    const std::string problem = problemText(error);
    return QString::fromStdString(error.line > 0 ? "Zeile " + n(error.line) + ": " + problem : problem);
}

QString openErrorText(const record::RecordError &error)
{
    // Both texts go into one arg() call: chained calls would replace a "%2" that is part of the
    // path.
    return QStringLiteral("Öffnen von %1 fehlgeschlagen: %2")
        .arg(QString::fromStdString(pathText(error.path)), recordProblemText(error));
}

QString saveErrorText(const files::FileError &error)
{
    std::string reason;
    // Only System brings its own reason; a new kind needs a case here, or the message ends after
    // the colon.
    switch (error.kind()) {
    case files::FileError::Kind::System: reason = error.reason(); break;
    case files::FileError::Kind::NotAFile: reason = "keine Datei, kein FIFO und kein Zeichengerät"; break;
    case files::FileError::Kind::OtherLog: reason = "die Datei ist kein Protokoll dieser Zeilen"; break;
    }
    return QStringLiteral("Speichern von %1 fehlgeschlagen: %2")
        .arg(QString::fromStdString(pathText(error.path())), QString::fromStdString(reason));
}

} // namespace ui
