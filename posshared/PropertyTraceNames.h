// The names a service object's trace lines give OPOS property indexes: the names of its device
// class from the one table in platform/opos, less the indexes the service leaves unnamed, in the
// service's own spelling where it writes one differently, and one text for every other index.
#pragma once

#include "platform/base/Types.h"

#include <span>
#include <string_view>

namespace posshared {

// A name the service writes its own way, found by the table's name.
struct PropertySpelling {
    std::string_view tableName;
    const char* own;
};

class PropertyTraceNames {
public:
    constexpr explicit PropertyTraceNames(std::string_view deviceClass, std::span<const LONG> unnamed = {},
                                          std::span<const PropertySpelling> spellings = {},
                                          const char* unknown = "Unknown Property")
        : m_deviceClass(deviceClass), m_unnamed(unnamed), m_spellings(spellings), m_unknown(unknown)
    {}

    // Never null.
    const char* name(LONG index) const;

private:
    std::string_view m_deviceClass;
    std::span<const LONG> m_unnamed;
    std::span<const PropertySpelling> m_spellings;
    const char* m_unknown;
};

}   // namespace posshared
