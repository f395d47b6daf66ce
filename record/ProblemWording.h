// How a front end words the reader's problems: its sentence for each problem, with
// placeholders for the problem's details, filled in here the same way for every language.
//
//   {found}            the text found, quoted, escaped and cut short (it comes from a file)
//   {'expected'}       what was expected, quoted; {'expected…'} with "…" after it
//   {expected}         what was expected, as it is (a number, a board's name)
//   {subject}          the key or setting the problem is about
//   {number} {limit}   the problem's numbers
//   {reason}           the system's reason
//
//   constexpr record::Phrase kEnglish[] = {{Problem::BadSample, "{found} is not a sample (0 to 255)"}, ...};
//   describe(error, {kEnglish, "line"})  ->  "line 17: '300' is not a sample (0 to 255)"
#pragma once

#include "record/RecordError.h"

#include <span>
#include <string>
#include <string_view>

namespace record {

struct Phrase {
    Problem problem;
    std::string_view text;
};

struct Wording {
    std::span<const Phrase> phrases;   // one for every problem
    std::string_view line;             // the word before a line's number: "line", "Zeile"
};

// The problem's sentence with its details, after "<line> <n>: " when it is about a line.
std::string describe(const RecordError &error, const Wording &wording);

} // namespace record
