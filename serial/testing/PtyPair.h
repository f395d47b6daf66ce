// A pseudo-terminal pair standing in for a board on a serial line, for the tests and the
// benchmark: the master end plays the board, the serial layer opens the slave by its path.
#pragma once

#include <string>
#include <string_view>

class PtyPair {
public:
    // Opens a master in raw mode and makes its slave openable; throws std::runtime_error.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    int masterFd() const { return m_master; }
    const std::string &slavePath() const { return m_slavePath; }

    // Sends bytes from the board to the line, all of them.
    void writeFromBoard(std::string_view bytes);
    // What the board received: up to count bytes, waiting until timeoutMs has passed
    // without count bytes having arrived.
    std::string readAtBoard(size_t count, int timeoutMs);
    // Unplugs the board: closes the master end.
    void closeMaster();

private:
    int m_master = -1;
    std::string m_slavePath;
};
