// One device's queue of print data that the printer side hands to the electronic-journal side,
// oldest first. Each operation holds the queue's lock for its whole run, so the printer's port
// output pushes while the journal side pops.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace posshared {

// One piece of print data as the printer side classified it: three numbers, the bytes, a list of
// numbers (the counts the piece added) and a text.
struct CEJPtrStoreRecord {
    LONG first = 0, second = 0, third = 0;
    CStringEx bytes;
    std::vector<LONG> values;
    std::string text;

    bool operator==(const CEJPtrStoreRecord&) const = default;
};

class IEJPtrStoreAccessPtr {
public:
    virtual LONG GetCount() = 0;
    virtual void Push(CEJPtrStoreRecord record) = 0;

protected:
    ~IEJPtrStoreAccessPtr() = default;
};

class IEJPtrStoreAccessEJ {
public:
    virtual LONG GetCount() = 0;
    // The oldest record, taken off the queue; an empty record when there is none.
    virtual CEJPtrStoreRecord Pop() = 0;

protected:
    ~IEJPtrStoreAccessEJ() = default;
};

class CEJPtrStoreQueue final : public IEJPtrStoreAccessEJ, public IEJPtrStoreAccessPtr {
public:
    CEJPtrStoreQueue() = default;
    ~CEJPtrStoreQueue() = default;
    CEJPtrStoreQueue(const CEJPtrStoreQueue&) = delete;
    CEJPtrStoreQueue& operator=(const CEJPtrStoreQueue&) = delete;

    LONG GetCount() override;
    void Push(CEJPtrStoreRecord record) override;
    CEJPtrStoreRecord Pop() override;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    LONG UseCount() const { return m_useCount; }
    void SetUseCount(LONG count) { m_useCount = count; }

private:
    std::mutex m_lock;
    std::deque<CEJPtrStoreRecord> m_records;
    std::string m_name;
    LONG m_useCount = 0;
};

}   // namespace posshared
