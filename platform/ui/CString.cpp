/*
 * Supplies the string parts that need more than the header: narrow formatting, and loading from
 * string resources, which leaves the old text in place when the id is not found.
 */
#include "platform/ui/CString.h"

#include "platform/ui/Resources.h"

#include <cstdio>
#include <vector>

namespace plat::ui::detail {

std::string StringTraits<char>::vformat(const char* f, va_list a)
{
    va_list copy;
    // vsnprintf uses up its va_list, so the measuring pass runs on a copy and the writing pass on
    // the original.
    va_copy(copy, a);
    int n = std::vsnprintf(nullptr, 0, f, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), f, a);
    return std::string(buf.data(), static_cast<size_t>(n));
}

}   // namespace plat::ui::detail

template <> bool CStringT<char16_t>::LoadString(UINT id)
{
    const std::u16string* s = plat::ui::findString(id);
    if (!s) return false;
    m_s = *s;
    return true;
}

template <> bool CStringT<char>::LoadString(UINT id)
{
    const std::u16string* s = plat::ui::findString(id);
    if (!s) return false;
    m_s = plat::toUtf8(*s);
    return true;
}
