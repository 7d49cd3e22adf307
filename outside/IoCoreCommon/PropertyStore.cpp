/*
 * Keeps numbers and texts by index, with the common numbers in a fixed array and the rest in maps.
 * commonSlot() decides which of the two places a number has, for reads and writes alike. Writers
 * take the mutex in both cases, so a write cannot fall into the middle of clear().
 */
#include "outside/IoCoreCommon/PropertyStore.h"

namespace iocore {

// Both ranges lie end to end in one array: 1 gives slot 0, 14 slot 13, 501 slot 14 and 505 slot
// 18.
const std::atomic<LONG>* PropertyStore::commonSlot(LONG index) const
{
    if (index >= kFirstLow && index < kFirstLow + kLowCount) return &m_common[index - kFirstLow];
    if (index >= kFirstHigh && index < kFirstHigh + kHighCount)
        return &m_common[kLowCount + index - kFirstHigh];
    return nullptr;
}

std::atomic<LONG>* PropertyStore::commonSlot(LONG index)
{
    return const_cast<std::atomic<LONG>*>(static_cast<const PropertyStore*>(this)->commonSlot(index));
}

LONG PropertyStore::number(LONG index) const
{
    if (const std::atomic<LONG>* slot = commonSlot(index)) return slot->load(std::memory_order_acquire);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_numbers.find(index);
    return it == m_numbers.end() ? 0 : it->second;
}

std::optional<std::u16string> PropertyStore::text(LONG index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_texts.find(index);
    if (it == m_texts.end()) return std::nullopt;
    return it->second;
}

void PropertyStore::setNumber(LONG index, LONG value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::atomic<LONG>* slot = commonSlot(index))
        slot->store(value, std::memory_order_release);
    else
        m_numbers[index] = value;
}

void PropertyStore::setText(LONG index, const std::u16string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts[index] = value;
}

void PropertyStore::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A reader without the lock may see some slots cleared and others not yet.
    for (std::atomic<LONG>& slot : m_common) slot.store(0, std::memory_order_release);
    m_numbers.clear();
    m_texts.clear();
}

}   // namespace iocore
