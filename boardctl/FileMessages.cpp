/*
 * Words the structured errors of reading records and writing files as one-line texts. For records
 * the text is built in layers: problemText gives the bare problem, recordProblemText puts the line
 * number before it, and recordErrorText adds the path. fileErrorText does the same job for output
 * files on its own.
 */
#include "FileMessages.h"

#include "Quoted.h"

namespace boardctl {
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

// The path as given, control characters escaped, never cut.
std::string pathText(const std::filesystem::path &path)
{
    // u8string gives UTF-8 whatever the platform's own path encoding; its char8_t units are then
    // copied one by one into the plain string that printable gets.
    const std::u8string utf8 = path.u8string();
    return text::printable(std::string(utf8.begin(), utf8.end()), text::kWhole);
}

// The problem decides what the other fields mean, so number and limit change roles from case to
// case: a found value and its maximum, the two ends of a range, or two counts that disagree. Code
// that fills a RecordError has to match the case here.
std::string problemText(const record::RecordError &e)
{
    switch (e.problem) {
    // The one case worded by the system's error code instead of the fields.
    case Problem::CannotOpen: return e.reason.message();
    case Problem::TooLarge: return "larger than 1 MiB (" + n(e.number) + " bytes)";
    case Problem::ByteOrderMark: return "a byte-order mark at the start (UTF-8 without one expected)";
    case Problem::CarriageReturn: return "CR LF or CR line end (LF expected)";
    case Problem::LineTooLong: return "a line of " + n(e.number) + " bytes (at most " + n(e.limit) + " expected)";
    case Problem::NotARecord: return q(e.expected) + " expected: not a record";
    case Problem::MissingHeader: return "header line " + q(e.expected + "…") + " missing";
    case Problem::WrongHeader: return q(e.expected + "…") + " expected, " + q(e.found) + " found";
    case Problem::UnknownBoard: return "unknown board " + q(e.found);
    case Problem::OtherBoard: return "a record of " + e.found + ", not of " + e.expected;
    case Problem::BadTimestamp: return q(e.found) + " is not a UTC time (YYYY-MM-DDThh:mm:ss.sssZ)";
    case Problem::UnknownTimebase: return "unknown timebase " + q(e.found);
    case Problem::WrongSecondsPerSample:
        return q(e.found) + " does not match the timebase " + e.subject + " (" + e.expected + " expected)";
    case Problem::BadTriggerSource: return q(e.found) + " is not a trigger source (A, B or Ext)";
    case Problem::BadEdge: return q(e.found) + " is not an edge (rising or falling)";
    // Here number and limit are the lower and upper ends of the range: 0 and 255 with the subject
    // "level" end the text in "is not a valid level (0 to 255)".
    case Problem::BadHeaderNumber:
        return q(e.found) + " is not a valid " + e.subject + " (" + n(e.number) + " to " + n(e.limit) + ")";
    case Problem::BadReply: return q(e.found) + " is not a reply count ('R of E bytes')";
    case Problem::WrongReplyLength: return "reply length " + n(e.number) + " does not fit, " + n(e.limit) + " expected";
    case Problem::ReceivedOutOfRange: return q(e.found) + ": received bytes outside 0 to " + n(e.limit);
    case Problem::MoreFollowedButShort: return q(e.found) + ": 'more followed' only after a complete reply";
    case Problem::MissingColumnRow: return "column row " + q(e.expected) + " missing";
    case Problem::WrongColumnRow: return "column row " + q(e.expected) + " expected, " + q(e.found) + " found";
    // limit holds the rows expected and number those found, so 2048 and 2000 read "2048 data rows
    // expected, only 2000 found".
    case Problem::TooFewRows: return n(e.limit) + " data rows expected, only " + n(e.number) + " found";
    case Problem::TooManyRows: return "more than " + n(e.limit) + " data rows";
    case Problem::WrongFieldCount: return n(e.limit) + " fields expected, " + n(e.number) + " found";
    // Unlike in the row and field counts above, number is the expected value here; what was found
    // is text, since it need not be a number.
    case Problem::WrongIndex: return "index " + n(e.number) + " expected, " + q(e.found) + " found";
    case Problem::WrongTime:
        return q(e.found) + " is not the time of sample " + n(e.number) + " (" + e.expected + " expected)";
    case Problem::BadSample: return q(e.found) + " is not a sample (0 to 255)";
    case Problem::SamplesDisagreeWithReply:
        return n(e.number) + " values in the file, but the reply line counts " + n(e.limit) + " bytes received";
    }
    // Reached only by a value without a case. The switch has no default, so a compiler that checks
    // enum switches can point out a new Problem that lacks its text.
    return "unknown problem";
}

} // namespace

std::string recordProblemText(const record::RecordError &error)
{
    const std::string problem = problemText(error);
    return error.line > 0 ? "line " + n(error.line) + ": " + problem : problem;
}

std::string recordErrorText(const record::RecordError &error)
{
    if (error.line == 0)
        return "cannot read " + pathText(error.path) + ": " + recordProblemText(error);
    return pathText(error.path) + ": " + recordProblemText(error);
}

std::string fileErrorText(const files::FileError &error)
{
    // An empty path stands for standard output.
    const std::string path = error.path().empty() ? "standard output" : pathText(error.path());
    switch (error.kind()) {
    case files::FileError::Kind::System: return "cannot write " + path + ": " + error.reason();
    case files::FileError::Kind::NotAFile: return "cannot write " + path + ": not a file, FIFO or character device";
    case files::FileError::Kind::OtherLog:
        return "cannot write " + path + ": it holds something other than this log (its first line is not the header)";
    }
    return "cannot write " + path;
}

} // namespace boardctl
