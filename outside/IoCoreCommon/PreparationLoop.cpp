/*
 * Runs the hooks of started entries on one worker thread, which the first start() spawns and which
 * goes through the list once per poll interval. Two mutexes divide the state: mutex covers the
 * list, the suspended flags, the interval and the stop flag, while hooksMutex is held as long as
 * hooks run. Where both are needed, hooksMutex is taken first. Hooks run without mutex, so they
 * may call start(), suspend(), resume() or running(), but not stop(), which would lock hooksMutex
 * again in the same thread.
 */
#include "outside/IoCoreCommon/PreparationLoop.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace iocore {

namespace {
// prepared and wentAway are read and written with hooksMutex held, suspended with mutex held.
struct Entry {
    LONG id;
    PreparationLoop::Hooks hooks;
    bool prepared = false, wentAway = false, suspended = false;
};
}   // namespace

struct PreparationLoop::Impl {
    std::string name;
    mutable std::mutex mutex;   // the list, the flags and the interval
    std::mutex hooksMutex;      // held while hooks run
    std::condition_variable_any cv;
    // A list, so that the pointers cycle() collects stay valid while start() appends.
    std::list<Entry> entries;
    bool stop = false;
    DWORD pollMs = 100;
    std::thread thread;

    static bool matches(const Entry& e, LONG id) { return id == kEvery || e.id == id; }

    bool pause()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Fixed once from the interval in force now: an early wake-up only checks stop and waits
        // on to the same deadline.
        std::uint64_t deadline = plat::deadlineAfter(pollMs);
        while (!stop && plat::clock().waitUntil(cv, lock, deadline)) {}
        return !stop;
    }

    // One look at every entry. Entries are only removed under hooksMutex, which this holds.
    void cycle()
    {
        std::lock_guard<std::mutex> hooks(hooksMutex);
        std::vector<Entry*> now;
        {
            // Only the collecting needs this mutex. An entry suspended after it still has its
            // hooks run in this round.
            std::lock_guard<std::mutex> lock(mutex);
            for (Entry& e : entries)
                if (!e.suspended) now.push_back(&e);
        }
        for (Entry* e : now) {
            // An entry without a ready hook counts as ready, so its first round initialises it.
            bool ready = !e->hooks.ready || e->hooks.ready();
            if (!e->prepared && ready) {
                if (e->hooks.initialize) e->hooks.initialize();
                e->prepared = true;
                if (e->hooks.done) SetEvent(e->hooks.done);
            } else if (e->prepared && !ready) {
                // No hook is called yet; the flag is kept until a later round finds the printer
                // ready and recovers.
                e->wentAway = true;
            } else if (e->prepared && e->wentAway &&
                       ((e->hooks.needsRecovery && e->hooks.needsRecovery()) || ready)) {
                if (e->hooks.recover) e->hooks.recover();
                e->wentAway = false;
            } else if (e->prepared && !e->wentAway && ready && e->hooks.errorRecovered &&
                       e->hooks.errorRecovered()) {
                if (e->hooks.recover) e->hooks.recover();
            }
        }
    }

    void run()
    {
        plat::setThreadName(name.c_str());
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop) return;
            }
            cycle();
            if (!pause()) return;
        }
    }
};

PreparationLoop::PreparationLoop(const char* threadName) : m_d(std::make_shared<Impl>())
{
    m_d->name = threadName ? threadName : "IoCore preparation";
}

PreparationLoop::~PreparationLoop()
{
    // Waits for a running round to finish, then releases the entries while the thread still
    // exists.
    stop(kEvery);
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->stop = true;
    }
    plat::notifyAll(m_d->cv);
    plat::clock().wakeAll();
    if (m_d->thread.joinable()) {
        // A thread cannot join itself. Detached, it still has the Impl, which its lambda shares.
        if (m_d->thread.get_id() == std::this_thread::get_id())
            m_d->thread.detach();
        else
            m_d->thread.join();
    }
}

bool PreparationLoop::start(LONG id, Hooks hooks)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    for (const Entry& e : m_d->entries)
        if (e.id == id) return false;
    // The entry owns this duplicate and stop() closes it, so the caller's handle stays the
    // caller's. A refused id has returned before anything was duplicated.
    if (hooks.done) hooks.done = DuplicateHandle(hooks.done);
    m_d->entries.push_back({id, std::move(hooks)});
    // Spawned once and kept when the list runs empty, so a later start() finds it polling.
    if (!m_d->thread.joinable()) m_d->thread = plat::spawnThread([d = m_d] { d->run(); });
    plat::notifyAll(m_d->cv);
    return true;
}

bool PreparationLoop::stop(LONG id)
{
    // Declared before the lock, so the removed entries and their hooks are destroyed after
    // hooksMutex is let go.
    std::list<Entry> gone;
    std::lock_guard<std::mutex> hooks(m_d->hooksMutex);
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        for (auto it = m_d->entries.begin(); it != m_d->entries.end();) {
            auto next = std::next(it);
            if (Impl::matches(*it, id)) gone.splice(gone.end(), m_d->entries, it);
            it = next;
        }
    }
    for (Entry& e : gone) {
        if (e.prepared && e.hooks.release) e.hooks.release();
        // A caller waiting for the first preparation is not left waiting after a stop.
        if (e.hooks.done) {
            SetEvent(e.hooks.done);
            CloseHandle(e.hooks.done);
        }
    }
    return !gone.empty();
}

void PreparationLoop::suspend(LONG id)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    for (Entry& e : m_d->entries)
        if (Impl::matches(e, id)) e.suspended = true;
}

void PreparationLoop::resume(LONG id)
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        for (Entry& e : m_d->entries)
            if (Impl::matches(e, id)) e.suspended = false;
    }
    plat::notifyAll(m_d->cv);
}

bool PreparationLoop::running(LONG id) const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    for (const Entry& e : m_d->entries)
        if (Impl::matches(e, id)) return true;
    return false;
}

void PreparationLoop::setPollInterval(DWORD ms)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    // An interval of 0 becomes 1, so that the loop still pauses between rounds.
    m_d->pollMs = ms ? ms : 1;
}

}   // namespace iocore
