// boardctl's exit statuses, which scripts test, and the one rule that decides whether a
// reply was complete.
#pragma once

namespace boardctl {

inline constexpr int kExitOk = 0;
inline constexpr int kExitShortReply = 1;     // at least one reply short, missing or too long
inline constexpr int kExitUsage = 2;
inline constexpr int kExitPortNotOpen = 3;
inline constexpr int kExitFileError = 4;      // a file could not be read or written
inline constexpr int kExitInterrupted = 130;

} // namespace boardctl
