// A board that misbehaves to a script, for tests over a pseudo-terminal: for each step it
// waits for the request's bytes, then sends its reply in chunks, each after a pause (part
// of a reply now and the rest late, say, or more bytes than the request asked for). It runs
// in a thread of its own and stops at the end of the script or when a request stays away.
#pragma once

#include "serial/testing/PtyPair.h"

#include <string>
#include <thread>
#include <vector>

struct ScriptedChunk {
    int pauseMs = 0;     // the board's own delay before these bytes go out
    std::string bytes;
};

struct ScriptedStep {
    std::size_t requestBytes = 0;
    std::vector<ScriptedChunk> reply;
};

class ScriptedBoard {
public:
    // Starts playing `steps` on the master end of `pty`.
    ScriptedBoard(PtyPair &pty, std::vector<ScriptedStep> steps);
    ~ScriptedBoard();
    ScriptedBoard(const ScriptedBoard &) = delete;
    ScriptedBoard &operator=(const ScriptedBoard &) = delete;

    // Waits for the script to end and returns every request byte the board received.
    std::string finish();

private:
    std::string m_received;
    std::thread m_thread;
};
