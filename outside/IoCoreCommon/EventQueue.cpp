/*
 * Hands queued events one at a time to a delivery function, on a thread that the first accepted
 * event starts. run() sleeps while the queue is empty or frozen and calls the function with the
 * mutex released, so a handler may itself queue, freeze or stop. Stopping is final: the stop flag
 * is not reset, and later events are dropped.
 */
#include "outside/IoCoreCommon/EventQueue.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace iocore {

struct EventQueue::Impl {
    std::function<void(const QueuedEvent&)> deliver;
    mutable std::mutex mutex;
    std::condition_variable_any cv;
    std::deque<QueuedEvent> queue;
    bool frozen = false, stop = false, delivering = false, accepting = true;
    std::thread thread;

    void run()
    {
        plat::setThreadName("IoCore events");
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // Checked again after each wake, whether by a notification or the one-second deadline.
            // stop ends the wait even while frozen.
            while (!stop && (frozen || queue.empty()))
                plat::clock().waitUntil(cv, lock, plat::deadlineAfter(1000));
            if (stop) return;
            QueuedEvent e = std::move(queue.front());
            queue.pop_front();
            delivering = true;
            lock.unlock();
            if (deliver) deliver(e);
            lock.lock();
            delivering = false;
            plat::notifyAll(cv);
        }
    }
};

EventQueue::EventQueue(std::function<void(const QueuedEvent&)> deliver) : m_d(std::make_shared<Impl>())
{
    m_d->deliver = std::move(deliver);
}

EventQueue::~EventQueue() { stop(); }

void EventQueue::queue(QueuedEvent e)
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        if (!m_d->accepting || m_d->stop) return;
        m_d->queue.push_back(std::move(e));
        // The thread holds the queue's data, so an event handler that ends the queue is safe.
        if (!m_d->thread.joinable()) m_d->thread = plat::spawnThread([d = m_d] { d->run(); });
    }
    plat::notifyAll(m_d->cv);
}

void EventQueue::removeIf(const std::function<bool(const QueuedEvent&)>& pred)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    // pred runs under the mutex, so it must not call back into this queue. An event already being
    // delivered has left the deque and is not affected.
    std::erase_if(m_d->queue, pred);
}

void EventQueue::freeze(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->frozen = on;
    }
    plat::notifyAll(m_d->cv);
}

bool EventQueue::frozen() const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    return m_d->frozen;
}

size_t EventQueue::pending() const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    // run() pops an event before delivering it, so the flag adds it back: two waiting and one in
    // the handler give 3.
    return m_d->queue.size() + (m_d->delivering ? 1 : 0);
}

void EventQueue::setAccepting(bool on)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->accepting = on;
    if (!on) m_d->queue.clear();
}

void EventQueue::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->stop = true;
        m_d->queue.clear();
    }
    plat::notifyAll(m_d->cv);
    plat::clock().wakeAll();
    // A thread cannot join itself, so a stop() from within a handler detaches it, and run()
    // returns once that handler does. From another thread the join waits for a delivery in
    // progress to finish.
    if (m_d->thread.joinable() && m_d->thread.get_id() != std::this_thread::get_id())
        m_d->thread.join();
    else if (m_d->thread.joinable())
        m_d->thread.detach();
}

}   // namespace iocore
