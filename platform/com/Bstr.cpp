#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// [byte length: 4][text][two zero bytes]; the text starts 4 bytes into an allocation that malloc
// aligns, so the characters are 2-aligned.
constexpr size_t kPrefix = sizeof(std::uint32_t);

BSTR allocBytes(const void* src, size_t byteLen)
{
    if (byteLen > std::numeric_limits<std::uint32_t>::max() - kPrefix - 2) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + byteLen + 2));
    if (!block) return nullptr;
    std::uint32_t len = static_cast<std::uint32_t>(byteLen);
    std::memcpy(block, &len, kPrefix);
    if (src)
        std::memcpy(block + kPrefix, src, byteLen);
    else
        std::memset(block + kPrefix, 0, byteLen);
    block[kPrefix + byteLen] = 0;
    block[kPrefix + byteLen + 1] = 0;
    return reinterpret_cast<BSTR>(block + kPrefix);
}

unsigned char* blockOf(BSTR s) { return reinterpret_cast<unsigned char*>(s) - kPrefix; }

}   // namespace

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text) return nullptr;
    size_t n = 0;
    while (text[n]) ++n;
    if (n > std::numeric_limits<UINT>::max() / 2) return nullptr;
    return allocBytes(text, n * 2);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT len)
{
    if (len > std::numeric_limits<UINT>::max() / 2) return nullptr;
    return allocBytes(text, size_t(len) * 2);
}

BSTR SysAllocStringByteLen(const char* bytes, UINT len) { return allocBytes(bytes, len); }

INT SysReAllocString(BSTR* target, const OLECHAR* text)
{
    if (!target) return FALSE;
    BSTR fresh = SysAllocString(text);
    if (!fresh && text) return FALSE;
    SysFreeString(*target);
    *target = fresh;
    return TRUE;
}

INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT len)
{
    if (!target) return FALSE;
    BSTR fresh = SysAllocStringLen(text, len);
    if (!fresh) return FALSE;
    SysFreeString(*target);
    *target = fresh;
    return TRUE;
}

void SysFreeString(BSTR text)
{
    if (text) std::free(blockOf(text));
}

UINT SysStringByteLen(BSTR text)
{
    if (!text) return 0;
    std::uint32_t len;
    std::memcpy(&len, blockOf(text), kPrefix);
    return len;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / 2; }

namespace plat::com {

BSTR allocBstr(std::u16string_view text)
{
    if (text.size() > std::numeric_limits<UINT>::max() / 2) return nullptr;
    // An empty view may have a null data pointer; the result is still an empty, non-null BSTR.
    return allocBytes(text.empty() ? nullptr : text.data(), text.size() * 2);
}

BSTR allocBstrUtf8(std::string_view utf8) { return allocBstr(plat::toUtf16(utf8)); }

std::string bstrToNarrow(BSTR text, UINT codePage) { return plat::encode(codePage, bstrView(text)); }

std::string bstrToUtf8(BSTR text) { return plat::toUtf8(bstrView(text)); }

Bstr Bstr::fromUtf8(std::string_view utf8) { return adopt(allocBstrUtf8(utf8)); }

Bstr& Bstr::operator=(const Bstr& o)
{
    if (this != &o) {
        BSTR fresh = o.m_s ? allocBstr(o.view()) : nullptr;
        SysFreeString(m_s);
        m_s = fresh;
    }
    return *this;
}

Bstr& Bstr::operator=(Bstr&& o) noexcept
{
    if (this != &o) {
        SysFreeString(m_s);
        m_s = o.m_s;
        o.m_s = nullptr;
    }
    return *this;
}

BSTR* Bstr::out()
{
    SysFreeString(m_s);
    m_s = nullptr;
    return &m_s;
}

}   // namespace plat::com
