// What came of a reply: the bytes expected, the bytes received and whether more followed
// them. The one definition of a complete reply, for the scopes' cores, the record file,
// boardctl's exit status and the windows' status line.
#pragma once

#include <string>

namespace framing {

struct ReplyVerdict {
    int received = 0;            // reads that gave a byte
    int expected = 0;            // reads made: the reply's length
    bool moreFollowed = false;   // bytes came after the expected count

    // Every expected byte came, and nothing after them.
    bool complete() const { return received == expected && !moreFollowed; }
    bool operator==(const ReplyVerdict &) const = default;
};

// "2051 of 4101 bytes", with ", more followed" when more did: as the record file and the
// command line word it.
std::string describe(const ReplyVerdict &reply);

} // namespace framing
