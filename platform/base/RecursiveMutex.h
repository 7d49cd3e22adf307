// A re-entrant mutex taken inline: one compare-and-swap at a thread's first entry, a count for the
// entries after it, a futex wait only when another thread holds it. For locks taken dozens of
// times a print (the printer's property store), where the standard re-entrant mutex's calls cost
// more than the reads they guard.
#pragma once

#include "platform/base/ThreadMark.h"

#include <atomic>

namespace plat {

class RecursiveMutex {
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void lock()
    {
        const Token me = self();
        if (reentered(me)) return;
        int seen = kFree;
        if (!m_state.compare_exchange_strong(seen, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
            lockContended(seen);
        own(me);
    }
    bool try_lock()
    {
        const Token me = self();
        if (reentered(me)) return true;
        int seen = kFree;
        if (!m_state.compare_exchange_strong(seen, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        own(me);
        return true;
    }
    // By the owning thread, once for each lock.
    void unlock()
    {
        if (--m_depth != 0) return;
        m_owner.store(nullptr, std::memory_order_relaxed);
        if (m_state.exchange(kFree, std::memory_order_release) == kWaitedFor) m_state.notify_one();
    }

private:
    static constexpr int kFree = 0, kHeld = 1, kWaitedFor = 2;
    using Token = ThreadMark;
    static Token self() { return thisThreadMark(); }

    // Only this thread ever stores its own mark, so a look that finds it is never stale.
    bool reentered(Token me)
    {
        if (m_owner.load(std::memory_order_relaxed) != me) return false;
        ++m_depth;
        return true;
    }
    void own(Token me)
    {
        m_owner.store(me, std::memory_order_relaxed);
        m_depth = 1;
    }

    void lockContended(int seen)
    {
        // From here the state says someone may wait, so the unlock that frees it wakes one.
        if (seen != kWaitedFor) seen = m_state.exchange(kWaitedFor, std::memory_order_acquire);
        while (seen != kFree) {
            m_state.wait(kWaitedFor, std::memory_order_relaxed);
            seen = m_state.exchange(kWaitedFor, std::memory_order_acquire);
        }
    }

    std::atomic<int> m_state{kFree};
    std::atomic<Token> m_owner{nullptr};
    unsigned m_depth = 0;   // the owner's only
};

}   // namespace plat
