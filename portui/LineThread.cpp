/*
 * Runs jobs one after another on a worker thread and brings their outcomes back to the owner's
 * thread through Qt's event queue. A posted job moves from m_queue to m_current to m_delivering,
 * and abandoning looks in all three places. m_mutex guards these, the ids and the jobs' flags, but
 * it is released while an exchange runs. m_outstanding and m_byteCall belong to the owner's thread
 * and have no lock.
 */
#include "portui/LineThread.h"

#include "widgets/Guard.h"

#include <algorithm>

namespace ui {

// Shared by the queue, the worker and the posted event, so it lives until the last of them lets
// go. The error is stored before finished is set or the result is posted, so whoever waits for
// either can read it.
struct LineThread::Job {
    JobId id = 0;
    Run run;
    std::function<void(const LineState &)> deliver;   // empty for runNow
    std::exception_ptr error;
    bool abandoned = false;
    bool finished = false;                            // runNow waits for it
};

// m_thread is declared last and so starts last: loop uses the other members at once.
LineThread::LineThread(SerialLine &line)
    : m_line(line), m_counting(line, [this](int received) { byteReceived(received); }),
      m_framed(m_counting), m_thread(&LineThread::loop, this)
{
}

void LineThread::callWhenBytesBeyond(int seen, std::function<void()> arrived)
{
    m_byteCallArmed = false;
    // Example: a call waits in the event queue with generation 4 and is replaced here. The number
    // becomes 5, and the old event does nothing when it runs.
    ++m_byteCallGeneration;   // a call posted for an earlier one no longer counts
    m_byteCall = std::move(arrived);
    if (!m_byteCall)
        return;
    m_byteCallBeyond = seen;
    // From here both threads may find the call due. Only the one whose exchange returns true makes
    // it, so it happens once.
    m_byteCallArmed = true;
    // The byte may have come before the call was armed: then it is due now.
    if (m_counting.bytesReceived() > seen && m_byteCallArmed.exchange(false))
        std::exchange(m_byteCall, {})();
}

void LineThread::byteReceived(int received)
{
    // Runs for received bytes, so the two plain loads come first and the costlier exchange is
    // reached only when a call looks due.
    if (received <= m_byteCallBeyond.load(std::memory_order_relaxed)
        || !m_byteCallArmed.load(std::memory_order_relaxed) || !m_byteCallArmed.exchange(false))
        return;
    const std::uint64_t generation = m_byteCallGeneration;
    QMetaObject::invokeMethod(&m_receiver, [this, generation] {
        if (generation == m_byteCallGeneration && m_byteCall)
            std::exchange(m_byteCall, {})();
    }, Qt::QueuedConnection);
}

LineThread::~LineThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        if (m_current) {
            m_current->abandoned = true;
            m_line.setWaitsAbandoned(true);
        }
    }
    m_changed.notify_all();
    // The worker uses the line and the members, so it must have ended before they are destroyed.
    m_thread.join();
}

LineThread::JobId LineThread::enqueue(Run run, std::function<void(const LineState &)> deliver)
{
    auto job = std::make_shared<Job>();
    job->run = std::move(run);
    job->deliver = std::move(deliver);
    // Counted down again in finish, or by an abandon that takes the job out of the queue.
    ++m_outstanding;
    {
        std::lock_guard lock(m_mutex);
        job->id = ++m_lastId;
        m_queue.push_back(job);
    }
    m_changed.notify_all();
    return job->id;
}

// The job has no deliver function, which marks it as one with a waiting caller: it is not counted
// in m_outstanding, and abandoning leaves it in the queue. runNow's lambdas refer to the caller's
// locals, so this must not return before the job has run.
void LineThread::runAndWait(Run run)
{
    auto job = std::make_shared<Job>();
    job->run = std::move(run);
    std::unique_lock lock(m_mutex);
    job->id = ++m_lastId;
    m_queue.push_back(job);
    m_changed.notify_all();
    m_changed.wait(lock, [&job] { return job->finished; });
    if (job->error)
        std::rethrow_exception(job->error);
}

void LineThread::abandon(JobId id)
{
    std::lock_guard lock(m_mutex);
    // The job is only marked here. It still passes through finish, which lowers the count, so the
    // count is left alone.
    if (m_current && m_current->id == id) {
        m_current->abandoned = true;
        m_line.setWaitsAbandoned(true);
        return;
    }
    for (const std::shared_ptr<Job> &job : m_delivering)
        if (job->id == id)
            job->abandoned = true;
    const auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                     [id](const std::shared_ptr<Job> &job) { return job->id == id; });
    if (queued != m_queue.end() && (*queued)->deliver) {
        m_queue.erase(queued);
        // A job taken from the queue never reaches finish, so its count is given back here.
        --m_outstanding;
    }
}

void LineThread::abandonAll()
{
    std::lock_guard lock(m_mutex);
    if (m_current) {
        m_current->abandoned = true;
        m_line.setWaitsAbandoned(true);
    }
    for (const std::shared_ptr<Job> &job : m_delivering)
        job->abandoned = true;
    // runNow's callers wait for theirs: those stay.
    const auto dropped = std::remove_if(m_queue.begin(), m_queue.end(),
                                        [](const std::shared_ptr<Job> &job) { return bool(job->deliver); });
    m_outstanding -= int(m_queue.end() - dropped);
    m_queue.erase(dropped, m_queue.end());
}

void LineThread::loop()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // The wait also ends on stopping. The destructor empties the queue, so an empty one
            // here means that the thread is to end.
            if (m_queue.empty())
                return;
            job = m_queue.front();
            m_queue.pop_front();
            // Making the job current and resetting the line's abandoned state share one lock.
            // Otherwise an abandon arriving between the two would have its request overwritten,
            // and the exchange would wait on.
            m_current = job;
            m_counting.resetCounts();
            m_line.setWaitsAbandoned(m_stopping);
        }
        // An exception leaving the thread's function would end the program, so it is kept for the
        // thread that wants the result.
        try {
            job->run(m_counting, m_framed);
        } catch (...) {
            job->error = std::current_exception();
        }
        // Read here, before the next exchange can change the line; the window's thread gets this
        // copy.
        const LineState state{m_line.isOpen(), m_line.lastOpenFailure(), m_line.lostDevice(),
                              m_line.device()};
        {
            std::lock_guard lock(m_mutex);
            // Leaving m_current and entering m_delivering happen under one lock, so an abandon
            // cannot miss the job in between.
            m_current.reset();
            job->finished = true;
            if (job->deliver)
                m_delivering.push_back(job);
        }
        m_changed.notify_all();
        if (job->deliver)
            QMetaObject::invokeMethod(&m_receiver, [this, job, state] { finish(job, state); },
                                      Qt::QueuedConnection);
    }
}

void LineThread::finish(const std::shared_ptr<Job> &job, const LineState &state)
{
    --m_outstanding;
    bool abandoned = false;
    {
        // The lock covers only the flag and the list. The result is delivered without it, as done
        // may post or abandon and so take the same mutex.
        std::lock_guard lock(m_mutex);
        abandoned = job->abandoned;
        std::erase(m_delivering, job);
    }
    if (abandoned)
        return;
    if (job->error)
        guarded([&job] { std::rethrow_exception(job->error); });
    else
        guarded([&job, &state] { job->deliver(state); });
}

} // namespace ui
