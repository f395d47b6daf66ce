// What is wrong with a record file, or why it could not be read: a kind and its details,
// which each front end words in its own language (boardctl English, the windows German)
// through describe() of ProblemWording.h.
// Saving fails with files::FileError, as every file written does.
//
//   catch (const record::RecordError &error)
//       error.problem == Problem::BadSample, error.line == 17, error.found == "300"
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace record {

// Each problem says which details it sets; `line` is set for every problem but the first three.
enum class Problem {
    CannotOpen,              // reason
    TooLarge,                // number: the file's size, limit: the largest size read
    StreamTooLarge,          // limit: the largest size read (a stream's size is not known)
    ByteOrderMark,           // a UTF-16 one: a UTF-8 mark is read past
    CarriageReturn,          // a CR that does not end a line
    LineTooLong,             // number: the line's length, limit: the longest line read
    NotARecord,              // expected: the first line of a record
    MissingHeader,           // expected: the header line's start "# key: "
    WrongHeader,             // expected: as MissingHeader; found: the line
    UnknownBoard,            // found
    OtherBoard,              // found and subject: the file's board; expected: the board asked for
    BadTimestamp,            // found
    UnknownTimebase,         // found
    WrongSecondsPerSample,   // found; expected: the timebase's number; subject: the timebase
    BadTriggerSource,        // found
    BadEdge,                 // found
    BadHeaderNumber,         // found; subject: the key; number..limit: the range
    BadReply,                // found
    WrongReplyLength,        // number: the file's length; limit: the length expected
    ReceivedOutOfRange,      // found; limit: the reply's length
    MoreFollowedButShort,    // found
    MissingColumnRow,        // expected: the column row
    WrongColumnRow,          // expected: the column row; found
    TooFewRows,              // number: the rows there; limit: the rows expected
    TooManyRows,             // limit: the rows expected
    WrongFieldCount,         // number: the fields there; limit: the fields expected
    WrongIndex,              // found; number: the index expected
    WrongTime,               // found; expected: the writer's time; number: the index
    BadSample,               // found
    SamplesDisagreeWithReply,// number: the values in the file; limit: the bytes the reply line counts
};

class RecordError : public std::runtime_error {
public:
    explicit RecordError(Problem problem, int line = 0);

    Problem problem;
    std::filesystem::path path;   // the file read; empty for a text
    int line = 0;                 // from 1; 0 for the file as a whole
    std::string found;            // the offending text, its start only when it is long
    std::string expected;
    std::string subject;
    long long number = 0;
    long long limit = 0;
    std::error_code reason;       // the system's

    // As much of `text` as any message quotes (text::kQuotedChars characters and more).
    static std::string excerpt(std::string_view text);
};

} // namespace record
