// The numbers and texts of the service base's indexed property object, by index, under one lock.
// Nothing is checked: a read answers what was stored last.
#pragma once

#include "platform/base/Types.h"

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
    mutable std::mutex m_mutex;
    std::map<LONG, LONG> m_numbers;
    std::map<LONG, std::u16string> m_texts;
};

}   // namespace iocore
