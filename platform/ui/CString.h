// The class library's strings: CString (CStringW, UTF-16, the system's wide text) and CStringA
// (narrow, UTF-8 unless a caller gives bytes of another code page). Format follows printf with
// the system's conventions (plat::formatW): %s takes a wide string in CString::Format and a narrow
// one in CStringA::Format.
#pragma once

#include "platform/base/Strings.h"
#include "platform/base/Types.h"

#include <algorithm>
#include <cstdarg>
#include <string>
#include <string_view>

namespace plat::ui::detail {
// Gives CStringT its width-dependent length and printf formatting; other character types have no
// definition and fail to compile when these are used.
template <typename C> struct StringTraits;
template <> struct StringTraits<char16_t> {
    // A null pointer counts as length 0.
    static size_t length(const char16_t* s) { return s ? plat::wcslen16(s) : 0; }
    static std::u16string vformat(const char16_t* f, va_list a) { return plat::vformatW(f, a); }
};
template <> struct StringTraits<char> {
    static size_t length(const char* s) { return s ? std::char_traits<char>::length(s) : 0; }
    static std::string vformat(const char* f, va_list a);
};
}   // namespace plat::ui::detail

template <typename C> class CStringT {
public:
    using XCHAR = C;
    using PCXSTR = const C*;
    using String = std::basic_string<C>;
    using View = std::basic_string_view<C>;
    using Traits = plat::ui::detail::StringTraits<C>;

    CStringT() = default;
    // Null becomes an empty string, as in the other members here that take a C pointer for text.
    CStringT(const C* s) : m_s(s ? s : empty()) {}
    // Takes exactly length units, zeros included, so s must have that many readable. A negative
    // length is treated as 0.
    CStringT(const C* s, int length) : m_s(s ? String(s, static_cast<size_t>(std::max(length, 0))) : String())
    {}
    CStringT(C ch, int repeat = 1) : m_s(static_cast<size_t>(std::max(repeat, 0)), ch) {}
    CStringT(View v) : m_s(v) {}
    CStringT(const String& s) : m_s(s) {}
    CStringT(String&& s) : m_s(std::move(s)) {}
    // The other width, converted (UTF-8 <-> UTF-16).
    template <typename O, typename = std::enable_if_t<!std::is_same_v<O, C>>>
    explicit CStringT(const CStringT<O>& other) : m_s(convert(other.str()))
    {}
    // Accepts a raw pointer of the other width only. Being explicit, it keeps a conversion between
    // UTF-8 and UTF-16 visible at the call.
    template <typename O,
              typename = std::enable_if_t<!std::is_same_v<O, C> &&
                                          (std::is_same_v<O, char> || std::is_same_v<O, char16_t>)>>
    explicit CStringT(const O* other)
        : m_s(convert(std::basic_string_view<O>(other ? other : CStringT<O>::empty())))
    {}

    // ---- Access ----
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // at() checks the index and throws std::out_of_range. A negative i becomes a huge size_t and
    // throws too, and so does i equal to GetLength(): the terminator can't be read this way.
    C GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    void SetAt(int i, C ch) { m_s.at(static_cast<size_t>(i)) = ch; }
    C operator[](int i) const { return GetAt(i); }
    // The pointer belongs to this object and holds only until the string is changed or destroyed.
    operator const C*() const { return m_s.c_str(); }
    const C* GetString() const { return m_s.c_str(); }
    const String& str() const { return m_s; }
    String& str() { return m_s; }
    View view() const { return m_s; }

    // ---- Assignment and concatenation ----
    CStringT& operator=(const C* s)
    {
        m_s = s ? s : empty();
        return *this;
    }
    CStringT& operator=(C ch)
    {
        m_s.assign(1, ch);
        return *this;
    }
    CStringT& operator+=(const CStringT& o)
    {
        m_s += o.m_s;
        return *this;
    }
    CStringT& operator+=(const C* s)
    {
        // Null appends nothing.
        if (s) m_s += s;
        return *this;
    }
    CStringT& operator+=(C ch)
    {
        m_s += ch;
        return *this;
    }
    void Append(const C* s) { *this += s; }
    void AppendChar(C ch) { m_s += ch; }
    friend CStringT operator+(const CStringT& a, const CStringT& b) { return CStringT(a.m_s + b.m_s); }
    friend CStringT operator+(const CStringT& a, const C* b) { return CStringT(a.m_s + (b ? b : empty())); }
    friend CStringT operator+(const C* a, const CStringT& b)
    {
        return CStringT((a ? String(a) : String()) + b.m_s);
    }
    friend CStringT operator+(const CStringT& a, C b) { return CStringT(a.m_s + b); }
    friend CStringT operator+(C a, const CStringT& b) { return CStringT(String(1, a) + b.m_s); }

    // ---- Comparison ----
    int Compare(const C* s) const { return View(m_s).compare(View(s ? s : empty())); }
    int CompareNoCase(const C* s) const { return plat::compareNoCase(View(m_s), View(s ? s : empty())); }
    friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_s == b.m_s; }
    // Because Compare reads null as empty, an empty string equals a null pointer.
    friend bool operator==(const CStringT& a, const C* b) { return a.Compare(b) == 0; }
    friend bool operator==(const C* a, const CStringT& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CStringT& a, const C* b) { return a.Compare(b) != 0; }
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.m_s < b.m_s; }

    // ---- Parts ----
    CStringT Left(int n) const { return CStringT(m_s.substr(0, clampLen(n))); }
    CStringT Right(int n) const
    {
        // With "abcdef", n = 2 gives k = 2 and the text from index 4, "ef"; n = 9 is cut to 6 and
        // returns the whole string.
        size_t k = clampLen(n);
        return CStringT(m_s.substr(m_s.size() - k));
    }
    // The count may run past the end; substr stops at the last unit.
    CStringT Mid(int first) const { return Mid(first, GetLength()); }
    CStringT Mid(int first, int count) const
    {
        // substr throws for a start beyond the size, so first is clamped: Mid(9, 2) on "abc"
        // starts at 3 and gives an empty string.
        size_t f = clampLen(first);
        return CStringT(m_s.substr(f, static_cast<size_t>(std::max(count, 0))));
    }
    CStringT SpanIncluding(const C* set) const
    {
        // npos means that no unit lies outside the set, so the whole string is the answer.
        size_t n = m_s.find_first_not_of(set ? set : empty());
        return Left(n == String::npos ? GetLength() : static_cast<int>(n));
    }
    CStringT SpanExcluding(const C* set) const
    {
        size_t n = m_s.find_first_of(set ? set : empty());
        return Left(n == String::npos ? GetLength() : static_cast<int>(n));
    }
    // Returns the next token after *start (skipping leading delimiters) and moves *start past it;
    // *start becomes -1 at the end.
    CStringT Tokenize(const C* delimiters, int& start) const
    {
        // With "a,,b" and ",", start 0 gives "a" and moves start to 2; the next call skips the
        // second comma, gives "b" and sets start to 4. Only the call after that finds nothing and
        // sets -1, so a loop should test start after each call, before using the token.
        if (start < 0) return CStringT();
        View d(delimiters ? delimiters : empty());
        size_t b = m_s.find_first_not_of(d, static_cast<size_t>(start));
        if (b == String::npos) {
            start = -1;
            return CStringT();
        }
        size_t e = m_s.find_first_of(d, b);
        if (e == String::npos) e = m_s.size();
        // Steps over the one delimiter that ended the token. At the end of the text start stays at
        // the length, so the last token is still returned with a start that is not negative.
        start = static_cast<int>(e < m_s.size() ? e + 1 : e);
        return CStringT(m_s.substr(b, e - b));
    }

    // ---- Search ----
    int Find(C ch, int start = 0) const { return pos(m_s.find(ch, clampLen(start))); }
    int Find(const C* s, int start = 0) const
    {
        // Without this test clampLen would pull a start beyond the end back to the length, where
        // an empty search text would match.
        if (start > GetLength()) return -1;
        return pos(m_s.find(s ? s : empty(), clampLen(start)));
    }
    int ReverseFind(C ch) const { return pos(m_s.rfind(ch)); }
    int FindOneOf(const C* set) const { return pos(m_s.find_first_of(set ? set : empty())); }

    // ---- Changes ----
    int Replace(C from, C to)
    {
        int n = 0;
        for (auto& c : m_s)
            if (c == from) {
                c = to;
                ++n;
            }
        return n;
    }
    int Replace(const C* from, const C* to)
    {
        View f(from ? from : empty()), t(to ? to : empty());
        // An empty pattern matches at every position, so the loop below would not end.
        if (f.empty()) return 0;
        int n = 0;
        // The search goes on behind the inserted text, so a replacement that contains the pattern
        // is not replaced again: "a" to "aa" turns "aba" into "aabaa" and counts 2.
        for (size_t p = m_s.find(f); p != String::npos; p = m_s.find(f, p + t.size())) {
            m_s.replace(p, f.size(), t);
            ++n;
        }
        return n;
    }
    int Remove(C ch)
    {
        size_t before = m_s.size();
        std::erase(m_s, ch);
        return static_cast<int>(before - m_s.size());
    }
    int Insert(int at, const C* s)
    {
        // The position is clamped: a negative one inserts in front, one past the end appends. The
        // result is the new length.
        m_s.insert(clampLen(at), s ? s : empty());
        return GetLength();
    }
    int Insert(int at, C ch)
    {
        m_s.insert(clampLen(at), 1, ch);
        return GetLength();
    }
    int Delete(int at, int count = 1)
    {
        // A position outside the text or a count below 1 changes nothing. A count that reaches
        // past the end is cut by erase.
        if (at >= 0 && at < GetLength() && count > 0)
            m_s.erase(static_cast<size_t>(at), static_cast<size_t>(count));
        return GetLength();
    }
    CStringT& TrimLeft(const C* set = nullptr)
    {
        // A null set means the white space of isSpace; an empty set trims nothing.
        size_t b = set ? m_s.find_first_not_of(set) : firstNonSpace();
        // npos means that each unit is to be trimmed, so everything goes.
        m_s.erase(0, b == String::npos ? m_s.size() : b);
        return *this;
    }
    CStringT& TrimRight(const C* set = nullptr)
    {
        size_t e = set ? m_s.find_last_not_of(set) : lastNonSpace();
        // e is the last unit to keep: in "ab  " it is 1 and the text is cut from index 2. npos
        // leaves an empty string.
        m_s.erase(e == String::npos ? 0 : e + 1);
        return *this;
    }
    CStringT& TrimLeft(C ch)
    {
        // The set overload expects a zero-terminated list, so the single unit gets a terminator.
        C set[2] = {ch, 0};
        return TrimLeft(set);
    }
    CStringT& TrimRight(C ch)
    {
        C set[2] = {ch, 0};
        return TrimRight(set);
    }
    CStringT& Trim(const C* set = nullptr) { return TrimRight(set).TrimLeft(set); }
    CStringT& Trim(C ch) { return TrimRight(ch).TrimLeft(ch); }
    CStringT& MakeUpper()
    {
        m_s = plat::toUpper(View(m_s));
        return *this;
    }
    CStringT& MakeLower()
    {
        m_s = plat::toLower(View(m_s));
        return *this;
    }
    CStringT& MakeReverse()
    {
        // Reverses code units, so it suits text without surrogate pairs or multi-byte sequences.
        // assign first builds a temporary from the iterators, which lets it read the string it
        // replaces.
        m_s.assign(m_s.rbegin(), m_s.rend());
        return *this;
    }

    // ---- Formatting ----
    void Format(const C* format, ...)
    {
        va_list a;
        va_start(a, format);
        FormatV(format, a);
        va_end(a);
    }
    void AppendFormat(const C* format, ...)
    {
        va_list a;
        va_start(a, format);
        // The formatted text is complete before it is appended, so an argument may point into this
        // same string.
        m_s += Traits::vformat(format ? format : empty(), a);
        va_end(a);
    }
    // The old text is replaced only after formatting, so it may serve as an argument.
    void FormatV(const C* format, va_list args) { m_s = Traits::vformat(format ? format : empty(), args); }
    // Text of a string resource of the current resource module; false when it has none.
    bool LoadString(UINT id);

    // ---- The buffer, for calls that write into it ----
    C* GetBuffer(int minLength = 0)
    {
        // Only grows, filling the new part with zeros. Until ReleaseBuffer is called GetLength()
        // reports the enlarged size. The pointer is lost by a later change of the string that
        // reallocates it.
        if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
        return m_s.data();
    }
    C* GetBufferSetLength(int length)
    {
        // Sets the length exactly, cutting longer text or adding zeros.
        m_s.resize(static_cast<size_t>(std::max(length, 0)));
        return m_s.data();
    }
    // Ends the buffer at length, or at its first zero with -1.
    void ReleaseBuffer(int length = -1)
    {
        // After GetBuffer(260) and a call that writes "ab" and a zero, the scan finds 2 and the
        // string shrinks to "ab".
        if (length < 0) length = static_cast<int>(Traits::length(m_s.c_str()));
        // Only shortens: a length above the current one is cut to it.
        m_s.resize(static_cast<size_t>(std::min(length, GetLength())));
    }
    void ReleaseBufferSetLength(int length) { ReleaseBuffer(length); }

    // Takes the place of a null pointer, which std::basic_string must not be given.
    static const C* empty()
    {
        static const C z[1] = {0};
        return z;
    }

private:
    template <typename O> static String convert(std::basic_string_view<O> v)
    {
        // Decided at compile time by the target width, so only the matching conversion is
        // instantiated.
        if constexpr (std::is_same_v<C, char16_t>)
            return plat::toUtf16(v);
        else
            return plat::toUtf8(v);
    }
    template <typename O> static String convert(const std::basic_string<O>& s)
    {
        return convert(std::basic_string_view<O>(s));
    }
    // Brings a position or count into 0 to GetLength(): with length 5, -3 becomes 0 and 9 becomes
    // 5.
    size_t clampLen(int n) const { return static_cast<size_t>(std::clamp(n, 0, GetLength())); }
    // Turns npos into the -1 that the search methods return for "not found".
    static int pos(size_t p) { return p == String::npos ? -1 : static_cast<int>(p); }
    // Only these six ASCII characters count; a no-break space, for one, is kept by the trims.
    static bool isSpace(C c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }
    size_t firstNonSpace() const
    {
        for (size_t i = 0; i < m_s.size(); ++i)
            if (!isSpace(m_s[i])) return i;
        return String::npos;
    }
    size_t lastNonSpace() const
    {
        // Testing before the decrement lets the unsigned index reach 0 and stop there without
        // wrapping round.
        for (size_t i = m_s.size(); i-- > 0;)
            if (!isSpace(m_s[i])) return i;
        return String::npos;
    }

    String m_s;
};

using CStringW = CStringT<char16_t>;
using CStringA = CStringT<char>;
using CString = CStringW;

// The classic conversion helpers for calls that want the other width.
#define CT2A(s) (CStringA(CStringW(s)).GetString())
// The pointer belongs to a temporary that dies at the end of the full expression. Use it directly
// as a call argument; one stored in a variable dangles at the next statement.
#define CA2T(s) (CStringW(CStringA(s)).GetString())
