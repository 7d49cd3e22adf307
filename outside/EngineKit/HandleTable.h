// The handles an engine library hands out: addresses of a fixed table of slots. A handle is good
// while its slot is taken; anything else (a stale handle, a foreign pointer, an address inside a
// slot) is no handle. Release takes the handle itself or the address of the caller's variable that
// holds it, which it then clears. Slot has `bool used` and `std::mutex lock`; a release waits for
// the slot's lock, so a call that holds it finishes first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace enginekit {

template <class Slot, std::size_t N> class HandleTable {
public:
    // A free slot made ready by init(slot), or null when all are taken.
    template <class Init> void* Take(Init&& init)
    {
        std::lock_guard<std::mutex> l(m_lock);
        for (Slot& s : m_slots) {
            if (s.used) continue;
            s.used = true;
            init(s);
            return &s;
        }
        return nullptr;
    }

    Slot* Live(void* handle)
    {
        std::lock_guard<std::mutex> l(m_lock);
        Slot* s = slotOf(handle);
        return s && s->used ? s : nullptr;
    }

    // clear(slot) empties what the slot held; a handle that is no live slot is ignored.
    template <class Clear> void Release(void* handleOrAddress, Clear&& clear)
    {
        if (!handleOrAddress) return;
        std::lock_guard<std::mutex> l(m_lock);
        Slot* s = slotOf(handleOrAddress);
        void** holder = nullptr;
        if (!s) {
            holder = static_cast<void**>(handleOrAddress);
            s = slotOf(*holder);
        }
        if (!s || !s->used) return;
        std::lock_guard<std::mutex> sl(s->lock);
        s->used = false;
        clear(*s);
        if (holder) *holder = nullptr;
    }

private:
    Slot* slotOf(void* p)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        const auto first = reinterpret_cast<std::uintptr_t>(m_slots.data());
        if (at < first || at >= first + sizeof(m_slots) || (at - first) % sizeof(Slot) != 0) return nullptr;
        return static_cast<Slot*>(p);
    }

    std::mutex m_lock;
    std::array<Slot, N> m_slots;
};

}   // namespace enginekit
