// The record file: UTF-8, LF line ends, `# key: value` header lines, then a CSV table. The
// writer writes exactly this; the reader also takes what other tools make of it (below).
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
// back exactly. Every number is written as to_string writes it (no leading zeros, no plus),
// and the values present (the threshold or head and the samples) are as many as the reply
// line says came.
//
// The reader knows the boards it is given (the registry's list) by their names.
// formatRecord/parseRecord work on text; saveRecord/loadRecord on files. The reader throws
// RecordError (RecordError.h): a problem, the line and what was found, for each front end
// to word; saveRecord throws files::FileError.
#pragma once

#include "files/AtomicFile.h"
#include "record/Record.h"
#include "record/RecordError.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace record {

// Files above this size are refused before they are read.
inline constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
// A line longer than this is refused before anything else is read of it: the longest line
// a record holds is a few dozen bytes.
inline constexpr std::size_t kMaxLineBytes = 4096;

// The header's settings as "key: value" lines give them, in their order, from "board" to
// "reply": what a record says besides its samples.
std::vector<std::pair<std::string, std::string>> headerFields(const Record &record);

std::string formatRecord(const Record &record);

// Strict about what the file says, lenient about how other tools spell it: every header
// key in order, a known timebase with its time per sample, the column row, the full row
// count, each index and time that of its row (time = index * seconds_per_sample within a
// relative 1e-9), each value empty or a whole number 0..255, as many values as the reply
// line counts, no line over kMaxLineBytes. Numbers are read by value in any decimal
// spelling ("0.0001", "1e-04", "128.0"); lines may end in LF or CR LF, and a UTF-8
// byte-order mark may lead. A board not among `known` is refused on its board line, and so,
// with `expected` set, is a file of another board.
Record parseRecord(std::string_view text, KnownBoards known, const board::ScopeBoard *expected = nullptr);

// Through files::writeFileAtomically: the file is whole or not there, also after a power
// cut; a link is written through, a FIFO or device written into, a directory refused.
void saveRecord(const std::filesystem::path &path, const Record &record,
                files::FifoOpen fifo = files::FifoOpen::WaitForReader);

// Refuses files over kMaxFileBytes before reading them, then parses strictly; the error
// names the file.
Record loadRecord(const std::filesystem::path &path, KnownBoards known,
                  const board::ScopeBoard *expected = nullptr);

// A record from a stream, such as standard input, read to its end: refused as
// StreamTooLarge once more than kMaxFileBytes have come.
Record readRecord(std::istream &in, KnownBoards known, const board::ScopeBoard *expected = nullptr);

} // namespace record
