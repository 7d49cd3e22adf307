// What a journal share holds, for both cores' share classes: the marks of the objects sharing one
// printer, the bounded queue of journal copies, and the registry that finds a share by name and
// lets it go with its last holder.
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace iocore {

// Set-up and claimed marks, the settings-changed note and the share's flags, under one lock.
class ShareMarks {
public:
    // Counted: the share is busy while any object's set-up runs.
    void setSetup(LONG on);
    void setClaimed(LONG on);
    LONG claimed() const;
    LONG setupBusy() const;
    void notifyChanged();
    // The note once to each reader: 1 when a change came since the last call.
    LONG takeChanged();
    LONG flags() const;
    void setFlags(LONG flags);

    // The one-byte flags the printer side and the journal side of a device share, all 0 at first.
    // Each has one writer (the settings-changed flag both sides); a flag is a plain byte, read and
    // written without the lock.
    enum class Flag { SettingsChanged, JournalCapture, JournalReserved, PrinterClaimed, PrinterClaiming, JournalBusy };
    BYTE flag(Flag which) const { return m_bytes[static_cast<size_t>(which)].load(); }
    void setFlag(Flag which, BYTE value) { m_bytes[static_cast<size_t>(which)].store(value); }

private:
    std::array<std::atomic<BYTE>, 6> m_bytes{};
    mutable std::mutex m_mutex;
    LONG m_setup = 0;
    LONG m_claimed = 0;
    LONG m_changed = 0;
    LONG m_flags = 0;
};

// A queue of at most `limit` records; the oldest goes first when full.
template <typename Record, size_t limit> class BoundedQueue {
public:
    void push(const Record& record)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (m_records.size() >= limit) m_records.pop_front();
        m_records.push_back(record);
    }
    bool pop(Record& record)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (m_records.empty()) return false;
        record = std::move(m_records.front());
        m_records.pop_front();
        return true;
    }
    size_t size() const
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_records.size();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Record> m_records;
};

// Objects of type T by name, each made on first use and held weakly, so it goes when its last
// holder released it and the next use makes a fresh one. Each core keeps its own registries.
template <typename T> class NameRegistry {
public:
    // Null for an empty name.
    std::shared_ptr<T> find(const std::u16string& name)
    {
        if (name.empty()) return nullptr;
        std::lock_guard<std::mutex> l(m_mutex);
        auto p = m_objects[name].lock();
        if (!p) {
            p = std::make_shared<T>(name);
            m_objects[name] = p;
        }
        return p;
    }

private:
    std::mutex m_mutex;
    std::map<std::u16string, std::weak_ptr<T>> m_objects;
};

}   // namespace iocore
