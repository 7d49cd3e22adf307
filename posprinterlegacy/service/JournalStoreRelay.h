// The device's journal store queue (posshared/share) as the kit's port part hands it the receipt's
// journal copies: each copy one record (its dummy size, its command bytes, its counts by
// statistics position). The journal side takes them off through its own face.
#pragma once

#include "posshared/share/CEJPtrStoreQueue.h"
#include "printerkit/devcore/JournalShare.h"

namespace posprinterlegacy {

class JournalStoreRelay final : public printerkit::IEJPtrStoreQueue {
public:
    explicit JournalStoreRelay(posshared::IEJPtrStoreAccessPtr* to) : m_to(to) {}
    void Push(const printerkit::CEJTransactionData& copy) override
    {
        posshared::CEJPtrStoreRecord record;
        record.first = copy.GetDummySize();
        record.bytes = posshared::CStringEx(copy.GetCommand().data(), static_cast<int>(copy.GetCommand().size()));
        for (LONG i = 0; i < printerkit::CEJTransactionData::kStatistics; ++i) record.values.push_back(copy.GetStatistics(i));
        m_to->Push(std::move(record));
    }
    // The printer side takes nothing back.
    bool Pop(printerkit::CEJTransactionData&) override { return false; }
    size_t Size() override { return static_cast<size_t>(m_to->GetCount()); }

private:
    posshared::IEJPtrStoreAccessPtr* m_to;
};

}   // namespace posprinterlegacy
