/*
 * Judges a reply by its byte counts and words them.
 */
#include "ReplyVerdict.h"

namespace boardctl {

bool replyComplete(const record::Reply &reply)
{
    // 4101 of 4101 bytes is still incomplete if more followed.
    return reply.received == reply.expected && !reply.moreFollowed;
}

std::string replyText(const record::Reply &reply)
{
    return std::to_string(reply.received) + " of " + std::to_string(reply.expected) + " bytes"
           + (reply.moreFollowed ? ", more followed" : "");
}

} // namespace boardctl
