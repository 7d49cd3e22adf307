// The numbers and texts of the service base's indexed property object, by index, under one lock.
// Nothing is checked: a read answers what was stored last.
//
// The common numbers (1 to 14, 501 to 505) are read several times a print; they sit in atomic
// slots that a read takes without the lock. Writes and clear still take the lock.
#pragma once

#include "platform/base/Types.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace iocore {

class PropertyStore {
public:
    // 0 before anything was stored.
    LONG number(LONG index) const;
    // nullopt before anything was stored.
    std::optional<std::u16string> text(LONG index) const;
    void setNumber(LONG index, LONG value);
    void setText(LONG index, const std::u16string& value);
    void clear();

private:
    static constexpr LONG kFirstLow = 1, kLowCount = 14, kFirstHigh = 501, kHighCount = 5;
    std::atomic<LONG>* commonSlot(LONG index);
    const std::atomic<LONG>* commonSlot(LONG index) const;

    mutable std::mutex m_mutex;
    std::atomic<LONG> m_common[kLowCount + kHighCount] = {};
    std::map<LONG, LONG> m_numbers;
    std::map<LONG, std::u16string> m_texts;
};

}   // namespace iocore
