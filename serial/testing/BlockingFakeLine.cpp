#include "serial/testing/BlockingFakeLine.h"


void BlockingFakeLine::hold(int afterReads)
{
    std::lock_guard lock(m_mutex);
    m_held = true;
    m_readsBeforeHold = afterReads;
}

void BlockingFakeLine::letThrough(int reads)
{
    {
        std::lock_guard lock(m_mutex);
        m_readsBeforeHold += reads;
    }
    m_changed.notify_all();
}

void BlockingFakeLine::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

bool BlockingFakeLine::readHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_blockedReads > 0;
}

void BlockingFakeLine::SENDBYTE(int value)
{
    if (!m_abandoned)
        FakeSerialLine::SENDBYTE(value);
}

int BlockingFakeLine::READBYTE()
{
    {
        std::unique_lock lock(m_mutex);
        if (m_held && m_readsBeforeHold > 0) {
            --m_readsBeforeHold;
        } else if (m_held && !m_abandoned) {
            ++m_blockedReads;
            m_changed.notify_all();
            // The allowance is rechecked and spent under the same lock, so letThrough(1) with two
            // blocked readers frees one and the other waits on.
            m_changed.wait(lock, [this] { return !m_held || m_abandoned || m_readsBeforeHold > 0; });
            --m_blockedReads;
            if (m_held && m_readsBeforeHold > 0)
                --m_readsBeforeHold;
        }
    }
    if (m_abandoned)
        return kNoData;
    return FakeSerialLine::READBYTE();
}

void BlockingFakeLine::setWaitsAbandoned(bool abandoned)
{
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = abandoned;
    }
    m_changed.notify_all();
}
