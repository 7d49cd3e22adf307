/*
 * Moves records through a first-in, first-out queue under one mutex; a count may be outdated once
 * GetCount returns, so Pop checks for an empty queue itself.
 */
#include "posshared/share/CEJPtrStoreQueue.h"

namespace posshared {

LONG CEJPtrStoreQueue::GetCount()
{
    std::lock_guard lock(m_lock);
    return static_cast<LONG>(m_records.size());
}

void CEJPtrStoreQueue::Push(CEJPtrStoreRecord record)
{
    std::lock_guard lock(m_lock);
    m_records.push_back(std::move(record));
}

CEJPtrStoreRecord CEJPtrStoreQueue::Pop()
{
    std::lock_guard lock(m_lock);
    if (m_records.empty()) return {};
    CEJPtrStoreRecord first = std::move(m_records.front());
    m_records.pop_front();
    return first;
}

}   // namespace posshared
