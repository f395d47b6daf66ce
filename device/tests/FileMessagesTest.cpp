// The English lines for the reader's problems and the writers' failures: the file
// and line before the problem, and nothing from a file reaching the terminal unescaped.
#include "device/FileMessages.h"

#include <gtest/gtest.h>

namespace {

using record::Problem;
using record::RecordError;

// Builds an error on rec.csv with just the fields a case needs. The order is found, expected,
// subject, number, limit, and {} skips a text: the TooLarge case passes three of them to reach
// number.
RecordError made(Problem problem, int line, std::string found = {}, std::string expected = {},
                 std::string subject = {}, long long number = 0, long long limit = 0)
{
    RecordError error(problem, line);
    error.path = "rec.csv";
    error.found = std::move(found);
    error.expected = std::move(expected);
    error.subject = std::move(subject);
    error.number = number;
    error.limit = limit;
    return error;
}

TEST(FileMessagesTest, ProblemsOfARecordNameFileAndLineInEnglish)
{
    RecordError missing(Problem::CannotOpen);
    missing.path = "none.csv";
    missing.reason = std::make_error_code(std::errc::no_such_file_or_directory);
    RecordError endless(Problem::StreamTooLarge);
    endless.path = "-";
    // Each expected line is the complete output, so a changed phrase in the table shows up here.
    // The last case gives its length, 11, because a string made from the literal alone would end
    // before the NUL and leave that byte untested.
    const std::pair<RecordError, std::string> cases[] = {
        {missing, "cannot read none.csv: No such file or directory"},
        {endless, "cannot read standard input: larger than 1 MiB"},
        {made(Problem::TooLarge, 0, {}, {}, {}, 3145728), "cannot read rec.csv: larger than 1 MiB (3145728 bytes)"},
        {made(Problem::BadSample, 12, "300"), "rec.csv: line 12: '300' is not a sample (0 to 255)"},
        {made(Problem::OtherBoard, 2, "borvis", "tarnel", "borvis"), "rec.csv: line 2: a record of borvis, not of tarnel"},
        {made(Problem::WrongHeader, 7, "# channels: 2", "# edge: "),
         "rec.csv: line 7: '# edge: …' expected, '# channels: 2' found"},
        {made(Problem::WrongSecondsPerSample, 5, "2e-06", "1e-06", "25us/Teil"),
         "rec.csv: line 5: '2e-06' does not match the timebase 25us/Teil (1e-06 expected)"},
        {made(Problem::BadHeaderNumber, 9, "0128", {}, "threshold", -1, 255),
         "rec.csv: line 9: '0128' is not a valid threshold (-1 to 255)"},
        {made(Problem::WrongTime, 17, "1e308", "5e-06", {}, 5),
         "rec.csv: line 17: '1e308' is not the time of sample 5 (5e-06 expected)"},
        {made(Problem::SamplesDisagreeWithReply, 10, {}, {}, {}, 4100, 4101),
         "rec.csv: line 10: 4100 values in the file, but the reply line counts 4101 bytes received"},
        {made(Problem::LineTooLong, 1, {}, {}, {}, 1000000, 4096),
         "rec.csv: line 1: a line of 1000000 bytes (at most 4096 expected)"},
        // A file's escape sequence and NUL are shown, not sent to the terminal.
        {made(Problem::UnknownBoard, 2, std::string("\x1b]0;owned\x07\0", 11)),
         "rec.csv: line 2: unknown board '\\x1b]0;owned\\x07\\x00'"},
    };
    // recordErrorText calls recordProblemText, so this one check covers both. EXPECT lets the
    // remaining cases run after a mismatch.
    for (const auto &[error, line] : cases)
        EXPECT_EQ(device::recordErrorText(error), line);
}

// Covers the three kinds of failure, plus an empty path and one with a control character.
TEST(FileMessagesTest, WriteFailuresNameThePathOrStandardOutput)
{
    using files::FileError;
    // Only the System kind adds the error code's own text after the colon.
    EXPECT_EQ(device::fileErrorText(FileError("out/rec.csv", FileError::Kind::System,
                                                std::make_error_code(std::errc::no_such_file_or_directory))),
              "cannot write out/rec.csv: No such file or directory");
    // The {} makes an empty path, which stands for standard output.
    EXPECT_EQ(device::fileErrorText(FileError({}, FileError::Kind::System,
                                                std::make_error_code(std::errc::no_space_on_device))),
              "cannot write standard output: No space left on device");
    // Nothing is opened: the path is only text to fileErrorText, and the wording follows from the
    // kind alone.
    EXPECT_EQ(device::fileErrorText(FileError("/dev/sda", FileError::Kind::NotAFile)),
              "cannot write /dev/sda: not a file, FIFO or character device");
    EXPECT_EQ(device::fileErrorText(FileError("notes.txt", FileError::Kind::OtherLog)),
              "cannot write notes.txt: it holds something other than this log (its first line is not the header)");
    // The line feed must come out as a backslash and an n, which keeps the message on one line.
    EXPECT_EQ(device::fileErrorText(FileError("bad\nname", FileError::Kind::NotAFile)),
              "cannot write bad\\nname: not a file, FIFO or character device");
}

} // namespace
