// The reason a pure parser gives for refusing its input: written into the caller's string
// when it asked for one.
//
//   if (!valid) return text::fail(whyNot, "baud rate " + text::quoted(baud, '"') + " ...");
#pragma once

#include <string>
#include <utility>

namespace text {

// Sets *whyNot to the reason when whyNot is given; returns false, the parser's answer.
inline bool fail(std::string *whyNot, std::string reason)
{
    if (whyNot)
        *whyNot = std::move(reason);
    return false;
}

} // namespace text
