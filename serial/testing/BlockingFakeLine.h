// A scripted line whose reads can be held, for tests of what happens while an exchange
// waits: while held, READBYTE blocks until the test releases the line or the waits are
// abandoned. Abandoned, it sends nothing and reads kNoData at once, recording neither.
// The script (answers, calls) may be touched by the test only while no read runs or one
// is held.
#pragma once

#include "serial/testing/FakeSerialLine.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class BlockingFakeLine : public FakeSerialLine {
public:
    // Reads block once `afterReads` more of them have been made.
    void hold(int afterReads = 0);
    // While held, lets `reads` more reads through before they block again.
    void letThrough(int reads);
    // Blocked and later reads go on.
    void release();
    // Whether a read is blocked now.
    bool readHeld() const;

    void SENDBYTE(int value) override;
    int READBYTE() override;
    void setWaitsAbandoned(bool abandoned) override;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    int m_readsBeforeHold = 0;
    int m_blockedReads = 0;
    std::atomic<bool> m_abandoned{false};
};
