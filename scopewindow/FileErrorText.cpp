/*
 * Builds the German sentences for failed opening and saving. A reader's error is worded by
 * record::describe from the phrase table here, and openErrorText() puts the path in front of that;
 * a writer's error gets its reason from a switch over its kind. Both sentences quote the path
 * through pathText().
 */
#include "scopewindow/FileErrorText.h"

#include "record/ProblemWording.h"
#include "text/Quoted.h"

#include <string>

namespace ui {
namespace {

using record::Problem;

// Each problem gives {number} and {limit} its own meaning, so a phrase can't be copied to another
// without checking. For TooFewRows {limit} is the expected count and {number} the one found; for
// WrongIndex {number} is the expected index; for BadHeaderNumber the two are the ends of the
// permitted range.
constexpr record::Phrase kPhrases[] = {
    {Problem::CannotOpen, "{reason}"},
    {Problem::TooLarge, "Datei ist größer als 1 MiB ({number} Bytes)"},
    {Problem::StreamTooLarge, "Datei ist größer als 1 MiB"},
    {Problem::ByteOrderMark, "UTF-16-Byte-Order-Mark am Dateianfang (UTF-8 erwartet)"},
    {Problem::CarriageReturn, "CR, das keine Zeile beendet (LF oder CR LF erwartet)"},
    {Problem::LineTooLong, "Zeile mit {number} Bytes (höchstens {limit} erwartet)"},
    {Problem::NotARecord, "{'expected'} erwartet: keine Aufnahme"},
    {Problem::MissingHeader, "Kopfzeile {'expected…'} fehlt"},
    {Problem::WrongHeader, "{'expected…'} erwartet, {found} gefunden"},
    {Problem::UnknownBoard, "unbekanntes Board {found}"},
    {Problem::OtherBoard, "Aufnahme von {subject}, nicht von {expected}"},
    {Problem::BadTimestamp, "{found} ist keine UTC-Zeit (JJJJ-MM-TTThh:mm:ss.sssZ)"},
    {Problem::UnknownTimebase, "unbekannte Zeitbasis {found}"},
    {Problem::WrongSecondsPerSample, "{found} passt nicht zur Zeitbasis {subject} ({expected} erwartet)"},
    {Problem::BadTriggerSource, "{found} ist keine Triggerquelle (A, B oder Ext)"},
    {Problem::BadEdge, "{found} ist keine Flanke (rising oder falling)"},
    {Problem::BadHeaderNumber, "{found} ist kein gültiger Wert für {subject} ({number} bis {limit})"},
    {Problem::BadReply, "{found} ist keine Antwortangabe ('R of E bytes')"},
    {Problem::WrongReplyLength, "Antwortlänge {number} passt nicht, {limit} erwartet"},
    {Problem::ReceivedOutOfRange, "{found}: empfangene Bytes außerhalb von 0 bis {limit}"},
    {Problem::MoreFollowedButShort, "{found}: 'more followed' nur bei vollständiger Antwort"},
    {Problem::MissingColumnRow, "Spaltenzeile {'expected'} fehlt"},
    {Problem::WrongColumnRow, "Spaltenzeile {'expected'} erwartet, {found} gefunden"},
    {Problem::TooFewRows, "{limit} Datenzeilen erwartet, nur {number} gefunden"},
    {Problem::TooManyRows, "mehr als {limit} Datenzeilen"},
    {Problem::WrongFieldCount, "{limit} Felder erwartet, {number} gefunden"},
    {Problem::WrongIndex, "Index {number} erwartet, {found} gefunden"},
    {Problem::WrongTime, "{found} ist nicht die Zeit von Abtastwert {number} ({expected} erwartet)"},
    {Problem::BadSample, "{found} ist kein Abtastwert (0 bis 255)"},
    {Problem::SamplesDisagreeWithReply, "{number} Werte in der Datei, die Antwortzeile nennt {limit} empfangene Bytes"},
};

std::string pathText(const std::filesystem::path &path)
{
    // u8string() gives UTF-8 whatever the platform's own path encoding, which is what
    // fromStdString() expects later. Its char8_t elements don't convert to a std::string directly,
    // hence the copy by iterators.
    const std::u8string utf8 = path.u8string();
    return text::quoted(std::string(utf8.begin(), utf8.end()), '\'', text::kWhole);
}

} // namespace

QString recordProblemText(const record::RecordError &error)
{
    // "Zeile" is the word put before a line number, as in "Zeile 17: ...".
    return QString::fromStdString(record::describe(error, {kPhrases, "Zeile"}));
}

QString openErrorText(const record::RecordError &error)
{
    // The arg() call with two arguments fills both places in one pass. Chained calls would search
    // the inserted path as well, and a file named "a%2.csv" would have the reason put into its
    // name.
    return QStringLiteral("Öffnen von %1 fehlgeschlagen: %2")
        .arg(QString::fromStdString(pathText(error.path)), recordProblemText(error));
}

QString saveErrorText(const files::FileError &error)
{
    std::string reason;
    // Only System passes on the system's own words. There is no default: a kind not named here
    // would leave the reason empty and the sentence would end after its colon.
    switch (error.kind()) {
    case files::FileError::Kind::System: reason = error.reason(); break;
    case files::FileError::Kind::NotAFile: reason = "keine Datei, kein FIFO und kein Zeichengerät"; break;
    case files::FileError::Kind::OtherLog: reason = "die Datei ist kein Protokoll dieser Zeilen"; break;
    }
    return QStringLiteral("Speichern von %1 fehlgeschlagen: %2")
        .arg(QString::fromStdString(pathText(error.path())), QString::fromStdString(reason));
}

} // namespace ui
