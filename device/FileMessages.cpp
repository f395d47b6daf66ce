/*
 * Turns the error values of the record reader and the file writers into single English lines.
 * recordErrorText puts the path in front of what recordProblemText says, and that text comes from
 * record::describe, filled in from the phrase table. fileErrorText needs no table and picks its
 * sentence by the error's kind. Both name their file through pathText, so paths are escaped in one
 * place. Nothing here keeps state between calls.
 */
#include "device/FileMessages.h"

#include "record/ProblemWording.h"
#include "text/Quoted.h"

namespace device {
namespace {

using record::Problem;

// The braces name fields of RecordError, so whoever reports a problem must set the fields its row
// uses. What number and limit mean depends on the row: for BadHeaderNumber they are the two ends
// of the range (-1 to 255), for SamplesDisagreeWithReply the values in the file and the bytes
// received.
constexpr record::Phrase kPhrases[] = {
    {Problem::CannotOpen, "{reason}"},
    {Problem::TooLarge, "larger than 1 MiB ({number} bytes)"},
    {Problem::StreamTooLarge, "larger than 1 MiB"},
    {Problem::ByteOrderMark, "a UTF-16 byte-order mark at the start (UTF-8 expected)"},
    {Problem::CarriageReturn, "a CR that does not end a line (LF or CR LF expected)"},
    {Problem::LineTooLong, "a line of {number} bytes (at most {limit} expected)"},
    {Problem::NotARecord, "{'expected'} expected: not a record"},
    {Problem::MissingHeader, "header line {'expected…'} missing"},
    {Problem::WrongHeader, "{'expected…'} expected, {found} found"},
    {Problem::UnknownBoard, "unknown board {found}"},
    {Problem::OtherBoard, "a record of {subject}, not of {expected}"},
    {Problem::BadTimestamp, "{found} is not a UTC time (YYYY-MM-DDThh:mm:ss.sssZ)"},
    {Problem::UnknownTimebase, "unknown timebase {found}"},
    {Problem::WrongSecondsPerSample, "{found} does not match the timebase {subject} ({expected} expected)"},
    {Problem::BadTriggerSource, "{found} is not a trigger source (A, B or Ext)"},
    {Problem::BadEdge, "{found} is not an edge (rising or falling)"},
    {Problem::BadHeaderNumber, "{found} is not a valid {subject} ({number} to {limit})"},
    {Problem::BadReply, "{found} is not a reply count ('R of E bytes')"},
    {Problem::WrongReplyLength, "reply length {number} does not fit, {limit} expected"},
    {Problem::ReceivedOutOfRange, "{found}: received bytes outside 0 to {limit}"},
    {Problem::MoreFollowedButShort, "{found}: 'more followed' only after a complete reply"},
    {Problem::MissingColumnRow, "column row {'expected'} missing"},
    {Problem::WrongColumnRow, "column row {'expected'} expected, {found} found"},
    {Problem::TooFewRows, "{limit} data rows expected, only {number} found"},
    {Problem::TooManyRows, "more than {limit} data rows"},
    {Problem::WrongFieldCount, "{limit} fields expected, {number} found"},
    {Problem::WrongIndex, "index {number} expected, {found} found"},
    {Problem::WrongTime, "{found} is not the time of sample {number} ({expected} expected)"},
    {Problem::BadSample, "{found} is not a sample (0 to 255)"},
    {Problem::SamplesDisagreeWithReply, "{number} values in the file, but the reply line counts {limit} bytes received"},
};

} // namespace

std::string pathText(const std::filesystem::path &path)
{
    // Only the bare "-" matches; a file of that name given as "./-" is still shown as a path.
    if (path == "-")
        return "standard input";
    // u8string() yields UTF-8 on Windows too, but as char8_t, hence the copy by iterators into a
    // std::string.
    const std::u8string utf8 = path.u8string();
    return text::printable(std::string(utf8.begin(), utf8.end()), text::kWhole);
}

std::string recordProblemText(const record::RecordError &error)
{
    return record::describe(error, {kPhrases, "line"});
}

std::string recordErrorText(const record::RecordError &error)
{
    if (error.line == 0)
        return "cannot read " + pathText(error.path) + ": " + recordProblemText(error);
    return pathText(error.path) + ": " + recordProblemText(error);
}

std::string fileErrorText(const files::FileError &error)
{
    const std::string path = error.path().empty() ? "standard output" : pathText(error.path());
    switch (error.kind()) {
    case files::FileError::Kind::System: return "cannot write " + path + ": " + error.reason();
    case files::FileError::Kind::NotAFile: return "cannot write " + path + ": not a file, FIFO or character device";
    case files::FileError::Kind::OtherLog:
        return "cannot write " + path + ": it holds something other than this log (its first line is not the header)";
    }
    // Reached only by a kind that no case names, so the message then has no reason.
    return "cannot write " + path;
}

} // namespace device
