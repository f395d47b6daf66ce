/*
 * Builds a problem's sentence by copying its phrase piece by piece, with the error's details in
 * place of the braces. Inserted details are not scanned again, so a brace in a file's text stays
 * as it is.
 */
#include "record/ProblemWording.h"

#include "text/Quoted.h"

namespace record {
namespace {

std::string detail(const RecordError &e, std::string_view name)
{
    if (name == "found")
        return text::quoted(e.found);
    if (name == "'expected'")
        return text::quoted(e.expected);
    if (name == "'expected…'")
        return text::quoted(e.expected + "…");
    if (name == "expected")
        return e.expected;
    if (name == "subject")
        return e.subject;
    if (name == "number")
        return std::to_string(e.number);
    if (name == "limit")
        return std::to_string(e.limit);
    if (name == "reason")
        return e.reason.message();
    // An unknown name comes out in its braces, so a misspelt placeholder shows in the message.
    return "{" + std::string(name) + "}";
}

} // namespace

std::string describe(const RecordError &error, const Wording &wording)
{
    std::string_view phrase = "?";
    // With two phrases for one problem the last wins; with none "?" stays.
    for (const Phrase &candidate : wording.phrases)
        if (candidate.problem == error.problem)
            phrase = candidate.text;
    std::string sentence;
    if (error.line > 0)
        sentence = std::string(wording.line) + " " + std::to_string(error.line) + ": ";
    while (!phrase.empty()) {
        const std::size_t open = phrase.find('{');
        // Without a '{' this finds nothing either, and the rest is copied unchanged.
        const std::size_t close = phrase.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            sentence += phrase;
            break;
        }
        sentence += phrase.substr(0, open);
        sentence += detail(error, phrase.substr(open + 1, close - open - 1));
        phrase.remove_prefix(close + 1);
    }
    return sentence;
}

} // namespace record
