/*
 * Runs posted exchanges one at a time on a thread started by the first post(). work() runs each
 * outside the mutex, keeps what it threw for rethrowError() and then sets m_ended.
 */
#include "device/ExchangeThread.h"

#include <utility>

namespace device {

ExchangeThread::ExchangeThread(std::function<void()> onStart) : m_onStart(std::move(onStart)) {}

ExchangeThread::~ExchangeThread()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_posted.notify_one();
    m_thread.join();
}

void ExchangeThread::post(const std::function<void()> &exchange)
{
    m_ended.reset();
    {
        const std::lock_guard lock(m_mutex);
        // Only the address is kept, so the caller's function must live until m_ended is set.
        m_job = &exchange;
        m_error = nullptr;
        if (!m_thread.joinable())
            m_thread = std::thread(&ExchangeThread::work, this);
    }
    m_posted.notify_one();
}

void ExchangeThread::rethrowError()
{
    std::exception_ptr error;
    {
        const std::lock_guard lock(m_mutex);
        error = std::exchange(m_error, nullptr);
    }
    if (error)
        std::rethrow_exception(error);
}

void ExchangeThread::ifUnderWay(const std::function<void()> &whileUnderWay)
{
    // Held during the callback, so the job cannot be marked as ended meanwhile; the callback must
    // not call back into this class.
    const std::lock_guard lock(m_mutex);
    if (m_job)
        whileUnderWay();
}

void ExchangeThread::work()
{
    if (m_onStart)
        m_onStart();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_posted.wait(lock, [this] { return m_stopping || m_job; });
        // A job already posted still runs when stopping; the thread leaves once none is left.
        if (!m_job)
            return;
        const std::function<void()> &exchange = *m_job;
        lock.unlock();
        std::exception_ptr error;
        try {
            exchange();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_job = nullptr;
        m_error = error;
        m_ended.set();
    }
}

} // namespace device
