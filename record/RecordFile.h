// The record file: UTF-8, LF line ends, `# key: value` header lines, then a CSV table.
//
//   # boardhost record
//   # board: tarnel                          (tarnel | borvis)
//   # captured: 2026-12-16T14:55:02.123Z    (UTC, milliseconds)
//   # timebase: 25us/Teil                    (the button's caption)
//   # seconds_per_sample: 1e-06
//   # trigger_source: A                      (A | B | Ext)
//   # edge: rising                           (rising | falling)
//   # channels: 2                            (tarnel only; 1 or 2)
//   # threshold: 128                         (tarnel only)
//   # level: 123                             (borvis only, instead of channels/threshold)
//   # head: 0                                (borvis only)
//   # reply: 4101 of 4101 bytes              (", more followed" when surplus bytes came)
//   index,time_s,A,B                         (no B column in a one-channel record)
//   0,0,128,45
//   1,1e-06,130,                             (empty field: no byte came for that sample)
//
// Rows: the whole record (2050 or 451). time_s = index * seconds_per_sample, the double
// nearest the exact product (sampleTime in Timebases.h), in the shortest form that reads
// back exactly.
//
// formatRecord/parseRecord work on text; saveRecord/loadRecord on files. Every failure
// throws RecordError whose what() is a German sentence for the user: the reader's name the
// line ("Zeile 17: '300' ist kein Abtastwert (0 bis 255)"), the file functions the path and
// the system's reason.
#pragma once

#include "Record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace record {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files above this size are refused before they are read.
inline constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

std::string formatRecord(const Record &record);

// Strict: every header key in order, known timebase with its time per sample, the column
// row, the full row count, indexes in order, each value empty or 0..255, LF line ends, no
// byte-order mark. With `expected` set, a file of the other board is refused on its board
// line.
Record parseRecord(std::string_view text, std::optional<Board> expected = std::nullopt);

// Writes a temporary file beside `path` and renames it over `path`, so that a failure
// never leaves half a file; the temporary file is removed on failure.
void saveRecord(const std::filesystem::path &path, const Record &record);

// Refuses files over kMaxFileBytes before reading them, then parses strictly.
Record loadRecord(const std::filesystem::path &path, std::optional<Board> expected = std::nullopt);

} // namespace record
