/*
 * Settles the text in order: the unnamed indexes first, then the device class's table, then the
 * service's own spellings.
 */
#include "posshared/PropertyTraceNames.h"

#include "platform/opos/PropertyNames.h"

#include <algorithm>

namespace posshared {

const char* PropertyTraceNames::name(LONG index) const
{
    if (std::find(m_unnamed.begin(), m_unnamed.end(), index) != m_unnamed.end()) return m_unknown;
    const char* name = plat::opos::findPropertyName(m_deviceClass, index);
    if (!name) return m_unknown;
    // The string_view comparison is by characters, not pointers.
    for (const PropertySpelling& s : m_spellings)
        if (s.tableName == name) return s.own;
    return name;
}

}   // namespace posshared
