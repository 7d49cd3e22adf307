// Service-base objects for tests of the kit's parts: the common property object, the event queue
// (recording what is queued), and a journal share and queue, all in memory.
#pragma once

#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace printerkit::testing {

// An index that was never set reads as 0 or an empty text, and reading does not create it. Numbers
// and texts are kept apart under the same index. There is no lock here, unlike in the event and
// journal queues below, so a test must not write it from one thread while another uses it.
class SoPropertyDouble final : public CSoProperty {
public:
    LONG GetPropertyNumber(LONG index) override
    {
        auto it = m_numbers.find(index);
        return it == m_numbers.end() ? 0 : it->second;
    }
    std::u16string GetPropertyString(LONG index) override
    {
        auto it = m_strings.find(index);
        return it == m_strings.end() ? std::u16string() : it->second;
    }
    void SetPropertyNumber(LONG index, LONG value) override { m_numbers[index] = value; }
    void SetPropertyString(LONG index, const std::u16string& value) override { m_strings[index] = value; }

private:
    std::map<LONG, LONG> m_numbers;
    std::map<LONG, std::u16string> m_strings;
};

// Equality compares the four numbers. The text of an event is not kept, so events that differ just
// in their text count as equal.
struct QueuedEvent {
    LONG type, n1, n2, n3;
    bool operator==(const QueuedEvent&) const = default;
};

// Keeps what is queued, in order; RemoveAll drops the kept events of a type (0: every one).
class RecordingEvents final : public COposEvent {
public:
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string&) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_events.push_back({type, n1, n2, n3});
    }
    void RemoveAll(LONG type) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // The type is matched as a whole value, not as a bit mask: RemoveAll(5) leaves events of
        // types 1 and 4 in place.
        std::erase_if(m_events, [&](const QueuedEvent& e) { return type == 0 || e.type == type; });
    }
    // Copies and clears under one lock. An event queued by another thread meanwhile is either in
    // this result or waits for the next call; it is not lost or returned twice.
    std::vector<QueuedEvent> Take()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        auto out = m_events;
        m_events.clear();
        return out;
    }
    // Returns a copy and keeps the events, so a test can poll while other threads go on queueing
    // and still Take them later.
    std::vector<QueuedEvent> Seen()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::vector<QueuedEvent> m_events;
};

// A first in, first out journal queue that holds copies. The lock lets one thread push while
// another pops.
class StoreQueueDouble final : public IEJPtrStoreQueue {
public:
    void Push(const CEJTransactionData& record) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_records.push_back(record);
    }
    bool Pop(CEJTransactionData& record) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // The empty check and the removal share one lock, so two threads cannot both go for the
        // last record. On false the caller's record is untouched.
        if (m_records.empty()) return false;
        record = m_records.front();
        m_records.pop_front();
        return true;
    }
    // The size at the moment of the call; with other threads running it may have changed by the
    // time the caller acts on it, so Pop's result is what tells whether there was a record.
    size_t Size() override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_records.size();
    }

private:
    std::mutex m_mutex;
    std::deque<CEJTransactionData> m_records;
};

// Both sides of the share in one object: what the printer side sets can be read back by the test,
// and what the test puts in bytes is what the printer side reads. It has no lock.
class ShareDouble final : public IEJPtrShareInfo {
public:
    void SetSetupMark(LONG on) override { m_setup = on; }
    void SetClaimedMark(LONG on) override { m_claimed = on; }
    LONG GetClaimedMark() override { return m_claimed; }
    LONG IsSetupBusy() override { return m_setup; }
    void NotifySettingsChanged() override { m_changed = 1; }
    // Reads and clears the mark in one step, so a notification is reported once: after two
    // notifications the first call gives 1 and the second 0.
    LONG TakeSettingsChanged() override { return std::exchange(m_changed, 0); }
    LONG GetFlags() override { return m_flags; }
    void SetFlags(LONG flags) override { m_flags = flags; }
    BYTE GetJournalCapture() override { return bytes[0]; }
    // This byte is separate from the mark that NotifySettingsChanged sets; changing one does not
    // change the other.
    BYTE GetSettingsChanged() override { return bytes[1]; }
    void SetSettingsChanged(BYTE value) override { bytes[1] = value; }
    BYTE GetJournalReserved() override { return bytes[2]; }
    void SetPrinterClaimed(BYTE value) override { bytes[3] = value; }
    void SetPrinterClaiming(BYTE value) override { bytes[4] = value; }
    BYTE GetJournalBusy() override { return bytes[5]; }

    // The one-byte flags in the order journal capture, settings changed, journal reserved,
    // printer claimed, printer claiming, journal busy; tests write the journal side's directly.
    BYTE bytes[6] = {};

private:
    LONG m_setup = 0, m_claimed = 0, m_changed = 0, m_flags = 0;
};

// A statistics object that takes everything and answers 0; a test overrides what it watches.
class StatisticsDouble : public CPtrStatistics {
public:
    LONG InitStatistics() override { return 0; }
    LONG ExitStatistics() override { return 0; }
    LONG ResetStatistics(const std::u16string&, LONG*) override { return 0; }
    LONG RetrieveStatistics(std::u16string&, LONG*) override { return 0; }
    LONG UpdateStatistics(const std::u16string&, LONG*) override { return 0; }
    LONG SetValue(LONG, const std::u16string&) override { return 0; }
    LONG SetValue(LONG, LONG) override { return 0; }
    LONG InitInstance() override { return 0; }
    LONG SetAttribute(LONG, LONG) override { return 0; }
    LONG GetAttribute(LONG, LONG*) override { return 0; }
    LONG GetClaimedDevice() override { return 0; }
    LONG SetDeviceInfo(const std::u16string&, const std::u16string&) override { return 0; }
    LONG PortOpen() override { return 0; }
    LONG PortClose() override { return 0; }
};

// A statistics object that records its port's releases and claims, in order ("close open ").
class StatisticsPortLog final : public StatisticsDouble {
public:
    LONG PortOpen() override { return note("open "); }
    LONG PortClose() override { return note("close "); }
    std::string Calls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }

private:
    // Adds the word with its trailing space and answers 0 as success. The lock keeps words from
    // different threads whole and in the order they arrived, which is what a test compares in
    // Calls.
    LONG note(const char* call)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls += call;
        return 0;
    }
    std::mutex m_lock;
    std::string m_calls;
};

}   // namespace printerkit::testing
