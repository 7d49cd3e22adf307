// BSTR: UTF-16 text that carries its length. The pointer addresses the first character; the 32-bit
// byte length sits just before it and two zero bytes follow the text. The text may hold zeros.
#pragma once

#include "platform/base/Strings.h"
#include "platform/com/Unknown.h"

#include <string>
#include <string_view>

// nullptr for a null source (SysAllocString) or when memory runs out.
BSTR SysAllocString(const OLECHAR* text);
// len characters from text; with a null text the characters are zero.
BSTR SysAllocStringLen(const OLECHAR* text, UINT len);
// len bytes copied as they are (an odd length is kept); with a null source the bytes are zero.
BSTR SysAllocStringByteLen(const char* bytes, UINT len);
// Replace *target by a new copy; FALSE (and *target unchanged) when memory runs out.
INT SysReAllocString(BSTR* target, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT len);
void SysFreeString(BSTR text);
// Characters (byte length / 2) and bytes; 0 for a null BSTR.
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

namespace plat::com {

// The whole text of a BSTR, zeros included; empty for a null BSTR.
inline std::u16string_view bstrView(BSTR text) { return {text, SysStringLen(text)}; }
BSTR allocBstr(std::u16string_view text);
BSTR allocBstrUtf8(std::string_view utf8);
// The narrow form the class library hands to a method that takes a string: the BSTR converted
// into the given code page ("ANSI" by default).
std::string bstrToNarrow(BSTR text, UINT codePage = CP_ACP);
std::string bstrToUtf8(BSTR text);

// Owns one BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text) : m_s(allocBstr(text)) {}
    static Bstr fromUtf8(std::string_view utf8);
    static Bstr adopt(BSTR s)
    {
        Bstr b;
        b.m_s = s;
        return b;
    }
    ~Bstr() { SysFreeString(m_s); }
    Bstr(const Bstr& o) : m_s(o.m_s ? allocBstr(o.view()) : nullptr) {}
    Bstr& operator=(const Bstr& o);
    Bstr(Bstr&& o) noexcept : m_s(o.m_s) { o.m_s = nullptr; }
    Bstr& operator=(Bstr&& o) noexcept;

    BSTR get() const { return m_s; }
    // For an out-parameter: frees what it holds and hands the slot to the callee.
    BSTR* out();
    BSTR release()
    {
        BSTR s = m_s;
        m_s = nullptr;
        return s;
    }
    UINT length() const { return SysStringLen(m_s); }
    std::u16string_view view() const { return bstrView(m_s); }
    std::string utf8() const { return bstrToUtf8(m_s); }
    explicit operator bool() const { return m_s != nullptr; }

private:
    BSTR m_s = nullptr;
};

}   // namespace plat::com
