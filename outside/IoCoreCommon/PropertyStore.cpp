#include "outside/IoCoreCommon/PropertyStore.h"

namespace iocore {

LONG PropertyStore::number(LONG index) const
{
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
    m_numbers.clear();
    m_texts.clear();
}

}   // namespace iocore
