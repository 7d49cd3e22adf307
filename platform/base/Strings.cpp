/*
 * Converts text between UTF-16, UTF-8 and code pages, folds case, trims, parses numbers and
 * formats 16-bit strings in the style of printf. The Win32 conversion calls and decode/encode meet
 * in decodeWith and encodeWith, which handle UTF-8 here and pass other pages to a per-thread iconv
 * descriptor; the Win32 calls refuse an unknown page where decode and encode fall back to UTF-8.
 * The default pages sit in two atomics, filled from the environment on first use. vformatW reads
 * one conversion at a time into a Conversion, then a writer takes the argument and appends the
 * result.
 */
#include "platform/base/Strings.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <iterator>
#include <unordered_map>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct PageEntry {
    UINT page;
    const char* iconvName;   // nullptr: UTF-8, converted here
    // Lets WideCharToMultiByte accept a default character of two bytes instead of one.
    bool doubleByte;
};

constexpr PageEntry kPages[] = {
    {437, "CP437", false},   {850, "CP850", false},   {858, "CP858", false},    {860, "CP860", false},
    {863, "CP863", false},   {865, "CP865", false},   {866, "CP866", false},    {874, "CP874", false},
    {932, "CP932", true},    {936, "GB18030", true},  {949, "CP949", true},     {950, "CP950", true},
    {1252, "CP1252", false}, {51949, "EUC-KR", true}, {54936, "GB18030", true}, {65001, nullptr, false},
};

// Bytes that iconv leaves undefined but the system's page maps to the control of the same value,
// so that every byte of the page survives a round trip.
struct ByteFill {
    UINT page;
    unsigned char byte;
    char16_t unit;
};

constexpr ByteFill kFills[] = {
    {1252, 0x81, 0x0081}, {1252, 0x8D, 0x008D}, {1252, 0x8F, 0x008F},
    {1252, 0x90, 0x0090}, {1252, 0x9D, 0x009D},
};

const PageEntry* findPage(UINT page)
{
    for (const auto& e : kPages)
        if (e.page == page) return &e;
    return nullptr;
}

// Returns -1 when there is no fill, which no byte or unit can equal; hence int rather than
// char16_t.
int fillForByte(UINT page, unsigned char b)
{
    for (const auto& f : kFills)
        if (f.page == page && f.byte == b) return f.unit;
    return -1;
}

int fillForUnit(UINT page, char16_t u)
{
    for (const auto& f : kFills)
        if (f.page == page && f.unit == u) return f.byte;
    return -1;
}

std::atomic<UINT> g_ansiPage{0};   // 0: not chosen yet
std::atomic<UINT> g_oemPage{0};

UINT pageFromEnvironment(const char* name, UINT fallback)
{
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    unsigned long n = std::strtoul(v, &end, 10);
    // Trailing text, a number beyond 32 bits or a page missing from kPages gives the fallback. "0"
    // is not in the table either, so the result is never 0, the value that means "not chosen yet".
    if (*end != '\0' || n > 0xFFFFFFFFul || !findPage(static_cast<UINT>(n))) return fallback;
    return static_cast<UINT>(n);
}

// The environment is read once per slot and the answer stored. Relaxed order is enough, since the
// number stands alone and no other data is published with it.
UINT configuredPage(std::atomic<UINT>& slot, const char* envName, UINT fallback)
{
    UINT v = slot.load(std::memory_order_relaxed);
    if (v == 0) {
        v = pageFromEnvironment(envName, fallback);
        slot.store(v, std::memory_order_relaxed);
    }
    return v;
}

// CP_ACP and CP_OEMCP are placeholders without a row in kPages, so they must be turned into a real
// page before findPage is asked.
UINT resolvePage(UINT codePage)
{
    if (codePage == CP_ACP) return GetACP();
    if (codePage == CP_OEMCP) return GetOEMCP();
    return codePage;
}

void appendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Example: U+1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its low ten
        // bits 0x200 give DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Each maximal ill-formed subsequence becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view s, bool* invalid)
{
    const size_t n = s.size();
    // A run of ASCII at the start is copied in one go; the rest goes character by character.
    std::u16string out(n, u'\0');
    size_t i = 0;
    for (; i < n && static_cast<unsigned char>(s[i]) < 0x80; ++i) out[i] = static_cast<unsigned char>(s[i]);
    // Drops the unused tail but keeps the capacity. No byte yields more than one unit, so the
    // appends below do not reallocate.
    out.resize(i);
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t len;
        char32_t cp;
        // The range allowed for the second byte. Four lead bytes narrow it to shut out overlong
        // forms, surrogates and values above U+10FFFF; after that byte it widens to 80..BF again.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;   // overlong
            if (c == 0xED) hi = 0x9F;   // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;   // overlong
            if (c == 0xF4) hi = 0x8F;   // above U+10FFFF
        } else {
            // A stray trail byte, or a lead that cannot begin a valid character (C0, C1, F5 and
            // up), is replaced alone.
            out.push_back(kReplacement);
            *invalid = true;
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j < len && i + j < n; ++j) {
            const unsigned char d = static_cast<unsigned char>(s[i + j]);
            if (d < lo || d > hi) break;
            lo = 0x80;
            hi = 0xBF;
            cp = (cp << 6) | (d & 0x3F);
        }
        // j counts the lead and the trail bytes that fitted; the byte that broke the sequence is
        // looked at again as a new start. E2 82 41 gives one U+FFFD and then 'A'.
        if (j < len) {
            out.push_back(kReplacement);
            *invalid = true;
            i += j;
            continue;
        }
        appendCodePoint(out, cp);
        i += len;
    }
    return out;
}

// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view s, bool* invalid)
{
    // A run of ASCII at the start is copied in one go; the rest goes character by character.
    std::string out(s.size(), '\0');
    size_t i = 0;
    for (; i < s.size() && s[i] < 0x80; ++i) out[i] = static_cast<char>(s[i]);
    out.resize(i);
    for (; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                // The reverse of appendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // U+1F600. The low half is skipped so that the loop does not meet it as unpaired.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                ++i;
            } else {
                cp = kReplacement;
                *invalid = true;
            }
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // U+00E9 becomes C3 A9: the upper five bits go into the lead byte and the lower six
            // into the trail byte.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC, taking four, six and six bits.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// iconv descriptors are not shareable between threads; each thread keeps its own.
class IconvCache {
public:
    ~IconvCache()
    {
        // Runs at the thread's end. The cache owns the descriptors, so callers of get() must not
        // close them.
        for (auto& [key, cd] : m_open) iconv_close(cd);
    }
    iconv_t get(const char* name, bool toPage)
    {
        // The direction belongs to the key, because a descriptor converts one way only: "CP932>"
        // encodes and "CP932<" decodes.
        const std::string key = std::string(name) + (toPage ? ">" : "<");
        auto it = m_open.find(key);
        if (it != m_open.end()) {
            // An earlier conversion may have stopped in the middle; this puts the descriptor back
            // in its initial state before it is used again.
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        iconv_t cd = toPage ? iconv_open(name, "UTF-16LE") : iconv_open("UTF-16LE", name);
        // A failure is not stored, so a later call asks iconv again.
        if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
        m_open.emplace(key, cd);
        return cd;
    }

private:
    std::unordered_map<std::string, iconv_t> m_open;
};

thread_local IconvCache t_iconv;

std::u16string decodeWith(const PageEntry& page, std::string_view bytes, bool* invalid)
{
    if (!page.iconvName) return utf8ToUtf16(bytes, invalid);
    iconv_t cd = t_iconv.get(page.iconvName, false);
    // Without iconv support for the page the bytes are read as UTF-8; the caller gets no separate
    // sign of it.
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8ToUtf16(bytes, invalid);

    std::u16string out;
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buf[4096];
    auto flush = [&](const char* end) {
        for (const char* p = buf; p + 1 < end; p += 2)
            out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                                (static_cast<unsigned char>(p[1]) << 8)));
    };
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // Saved at once, because flush can allocate and change errno.
        const int err = errno;
        flush(o);
        // A full output buffer is no error: `in` and `inLeft` have moved on, and the next round
        // continues from there. After a complete conversion inLeft is 0 and the loop ends.
        if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
        // The byte at `in` cannot start a character here (or ends the input half-way): replace it
        // and go on with the next byte.
        const int fill = fillForByte(page.page, static_cast<unsigned char>(*in));
        // A fill is a proper mapping and does not mark the text invalid: 0x81 in page 1252 gives
        // U+0081.
        if (fill >= 0) {
            out.push_back(static_cast<char16_t>(fill));
        } else {
            out.push_back(kReplacement);
            *invalid = true;
        }
        ++in;
        --inLeft;
        // Forgets the failed character, so that the next byte is read as a fresh start.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// The counterpart of decodeWith. `replaced` is set but never cleared here, so the caller starts it
// at false. `replacement` goes out as raw bytes and is used for iconv pages only; UTF-8 output
// writes U+FFFD instead.
std::string encodeWith(const PageEntry& page, std::u16string_view text, std::string_view replacement,
                       bool* replaced)
{
    if (!page.iconvName) return utf16ToUtf8(text, replaced);
    iconv_t cd = t_iconv.get(page.iconvName, true);
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf16ToUtf8(text, replaced);

    std::string le;
    le.reserve(text.size() * 2);
    // The bytes are laid out by hand to match the "UTF-16LE" given to iconv_open, whatever the
    // host's order.
    for (char16_t u : text) {
        le.push_back(static_cast<char>(u & 0xFF));
        le.push_back(static_cast<char>(u >> 8));
    }
    std::string out;
    out.reserve(text.size());
    char* in = le.data();
    size_t inLeft = le.size();
    char buf[4096];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        const int err = errno;
        out.append(buf, static_cast<size_t>(o - buf));
        if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
        // iconv leaves `in` at the unit it could not convert, so the distance in bytes halved is
        // its index in `text`.
        const size_t unit = static_cast<size_t>(in - le.data()) / 2;
        size_t skip = 1;
        const char16_t u = text[unit];
        if (u >= 0xD800 && u <= 0xDBFF && unit + 1 < text.size() && text[unit + 1] >= 0xDC00 &&
            text[unit + 1] <= 0xDFFF)
            skip = 2;   // one character, one replacement
        const int fill = skip == 1 ? fillForUnit(page.page, u) : -1;
        if (fill >= 0) {
            out.push_back(static_cast<char>(fill));
        } else {
            out.append(replacement);
            *replaced = true;
        }
        in += skip * 2;
        // Must shrink by as much as `in` advanced, two bytes a unit; a surrogate pair takes four.
        inLeft -= skip * 2;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* o = buf;
    size_t oLeft = sizeof buf;
    // With no input but an output buffer, iconv writes whatever bytes the page needs to return to
    // its initial state, which a stateful encoding would otherwise lack.
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    return out;
}

// The last row is UTF-8, the "ANSI" page unless one is configured: it is taken without a search.
static_assert(kPages[std::size(kPages) - 1].page == CP_UTF8 && !kPages[std::size(kPages) - 1].iconvName);

// Never fails: a page that is not in the table is treated as UTF-8. The Win32 calls use findPage
// directly because they have to report such a page.
const PageEntry& pageOrUtf8(UINT codePage)
{
    const UINT page = resolvePage(codePage);
    if (page == CP_UTF8) return kPages[std::size(kPages) - 1];
    const PageEntry* e = findPage(page);
    return e ? *e : *findPage(CP_UTF8);
}

// ASCII and Latin-1 letters only: the comparison must not depend on a locale.
char16_t lowerUnit(char16_t c)
{
    // D7 is the multiplication sign and has no lower case. DF (sharp s) lies outside the range and
    // stays as it is.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    return c;
}

char16_t upperUnit(char16_t c)
{
    // F7 is the division sign. FF is left out because its capital lies outside Latin-1 and could
    // not be reached by subtracting 0x20.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

// Narrow text is UTF-8: a Latin-1 letter is C3 followed by 80..BE, and C3 is never a trail byte,
// so each byte folds by itself and the one before it.
unsigned char foldByte(unsigned char prev, unsigned char c, bool upper)
{
    if (c < 0x80) {
        if (upper && c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
        if (!upper && c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
        return c;
    }
    if (prev != 0xC3 || c > 0xBF) return c;
    // The trail byte after C3 stands for U+00C0..U+00FF. Lowering C3 89: 0xC0 + 9 is C9, which
    // folds to E9, whose low six bits give A9, so the pair becomes C3 A9. The lead byte never
    // changes, so folding keeps the length.
    const char16_t unit = static_cast<char16_t>(0xC0 + (c & 0x3F));
    return static_cast<unsigned char>(0x80 | ((upper ? upperUnit(unit) : lowerUnit(unit)) & 0x3F));
}

std::string foldNarrow(std::string_view s, bool upper)
{
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(
            foldByte(i ? static_cast<unsigned char>(s[i - 1]) : 0, static_cast<unsigned char>(s[i]), upper));
    return out;
}

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Works on narrow and wide views alike and returns a part of its argument, so the result lives no
// longer than the text behind it. Text of blanks alone gives an empty view.
template <typename View> View trimView(View s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(static_cast<char32_t>(s[b]))) ++b;
    while (e > b && isBlank(static_cast<char32_t>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The system's `long` is 32 bits: parse into 64 and clamp to that range.
struct ParsedNumber {
    // The digits' value without the sign; each caller applies its own limit and sign.
    unsigned long long magnitude = 0;
    bool negative = false;
    bool overflow = false;
    // Just past the last digit, or the start of the input when no number was found.
    const char16_t* end = nullptr;
};

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // Above the largest base, 36, so any other character, the terminating zero included, ends the
    // digit loop.
    return 99;
}

ParsedNumber parseNumber(const char16_t* s, int base)
{
    ParsedNumber r;
    r.end = s;
    // A null string or a base outside 0 and 2..36 reads nothing: the value is 0 and `end` is the
    // input pointer.
    if (!s || base < 0 || base == 1 || base > 36) return r;
    const char16_t* p = s;
    while (isBlank(*p)) ++p;
    if (*p == u'+' || *p == u'-') r.negative = *p++ == u'-';
    // The prefix counts only with a hex digit behind it. In "0xg" just the '0' is read and `end`
    // points at the 'x'.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') &&
        digitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == u'0' ? 8 : 10;
    }
    const char16_t* digits = p;
    for (int d; (d = digitValue(*p)) < base; ++p) {
        // The guard lies above the 32-bit limits the callers check, yet low enough that one more
        // multiplication by 36 fits in 64 bits. Digits are still consumed after an overflow, so
        // `end` lands behind the whole number.
        if (r.magnitude > (0xFFFFFFFFull * 2))
            r.overflow = true;
        else
            r.magnitude = r.magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (p != digits) r.end = p;
    return r;
}

// printf conversion of one number through the C library; `spec` holds flags, width and precision.
template <typename T>
void appendNumber(std::u16string& out, const std::string& spec, const char* length, char conv, T value)
{
    // Spec "08", length "ll" and conversion 'x' make "%08llx". T must be the type that length and
    // letter promise, as snprintf cannot check it.
    const std::string f = "%" + spec + length + conv;
    char small[128];
    // snprintf returns the full length even when it had to cut, so a result of 128 characters or
    // more is formatted again in a buffer of the right size.
    int n = std::snprintf(small, sizeof small, f.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(small[i]));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), f.c_str(), value);
    for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(big[static_cast<size_t>(i)]));
}

void appendPadded(std::u16string& out, std::u16string_view text, int width, bool left)
{
    // The width is a minimum: longer text is not cut, and -1 (no width) pads nothing. It counts
    // UTF-16 units, so a surrogate pair fills two places.
    const size_t pad =
        width > 0 && static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
    if (!left) out.append(pad, u' ');
    out.append(text);
    if (left) out.append(pad, u' ');
}

// Formatted sizes come from format strings that may be read from files: keep them sane.
constexpr int kMaxWidth = 65536;

}   // namespace

// ---- Win32 face ----------------------------------------------------------------------------------

UINT GetACP() { return configuredPage(g_ansiPage, "POSSUITE_ACP", CP_UTF8); }

// Same scheme as GetACP with its own slot and variable; the fallback is page 437.
UINT GetOEMCP() { return configuredPage(g_oemPage, "POSSUITE_OEMCP", 437); }

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, char16_t* dst, int dstLen)
{
    const PageEntry* page = findPage(resolvePage(codePage));
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst) || !page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminating zero is converted and counted as well: "é" in UTF-8 is three bytes
    // with its zero and gives a result of 2.
    const size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    bool invalid = false;
    const std::u16string wide = decodeWith(*page, std::string_view(src, n), &invalid);
    // Without the flag, bad input goes through as U+FFFD and the call succeeds.
    if (invalid && (flags & MB_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (wide.size() > static_cast<size_t>(INT_MAX)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A zero size asks for the length needed; nothing is written.
    if (dstLen == 0) return static_cast<int>(wide.size());
    // What fits is copied, but the call still returns 0 and the copied part has no terminating
    // zero.
    if (static_cast<size_t>(dstLen) < wide.size()) {
        std::memcpy(dst, wide.data(), static_cast<size_t>(dstLen) * sizeof(char16_t));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, wide.data(), wide.size() * sizeof(char16_t));
    return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefaultChar)
{
    const PageEntry* page = findPage(resolvePage(codePage));
    // For UTF-8 the two default-character arguments must be null. Every Unicode character can be
    // encoded there, so they have no meaning.
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst) || !page ||
        (!page->iconvName && (defaultChar || usedDefaultChar))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t n = srcLen == -1 ? plat::wcslen16(src) + 1 : static_cast<size_t>(srcLen);
    std::string_view replacement = "?";
    if (defaultChar)
        replacement = std::string_view(defaultChar, strnlen(defaultChar, page->doubleByte ? 2 : 1));
    bool replaced = false;
    const std::string bytes = encodeWith(*page, std::u16string_view(src, n), replacement, &replaced);
    // Set before the size checks, so a caller that only asks for the length also learns of
    // replacements.
    if (usedDefaultChar) *usedDefaultChar = replaced ? TRUE : FALSE;
    // Looked at for UTF-8 only, where a replacement means an unpaired surrogate; with other pages
    // the flag has no effect.
    if (replaced && !page->iconvName && (flags & WC_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (dstLen == 0) return static_cast<int>(bytes.size());
    if (static_cast<size_t>(dstLen) < bytes.size()) {
        std::memcpy(dst, bytes.data(), static_cast<size_t>(dstLen));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

namespace plat {

// Cannot fail: malformed bytes come out as U+FFFD and the caller is not told. Use
// MultiByteToWideChar with MB_ERR_INVALID_CHARS where that matters.
std::u16string toUtf16(std::string_view utf8)
{
    bool invalid = false;
    return utf8ToUtf16(utf8, &invalid);
}

std::string toUtf8(std::u16string_view utf16)
{
    bool invalid = false;
    return utf16ToUtf8(utf16, &invalid);
}

bool isCodePageSupported(UINT codePage) { return findPage(resolvePage(codePage)) != nullptr; }

std::u16string decode(UINT codePage, std::string_view bytes)
{
    bool invalid = false;
    return decodeWith(pageOrUtf8(codePage), bytes, &invalid);
}

std::string encode(UINT codePage, std::u16string_view text, bool* lossy)
{
    bool replaced = false;
    std::string out = encodeWith(pageOrUtf8(codePage), text, "?", &replaced);
    // Written on success too, so the caller need not initialise it.
    if (lossy) *lossy = replaced;
    return out;
}

void setAnsiCodePage(UINT codePage)
{
    // Anything but a supported page goes back to the configured default.
    g_ansiPage.store(codePage > CP_OEMCP && findPage(codePage) ? codePage : 0);
}

void setOemCodePage(UINT codePage)
{
    // Storing 0 empties the slot, and the next GetOEMCP reads the environment again.
    g_oemPage.store(codePage > CP_OEMCP && findPage(codePage) ? codePage : 0);
}

// Compares unit by unit after folding; when one text begins with the other, the shorter comes
// first. The order is that of UTF-16 units here and of bytes in the narrow form, so the two can
// sort characters above U+FFFF differently.
int compareNoCase(std::u16string_view a, std::u16string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t ca = lowerUnit(a[i]), cb = lowerUnit(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto byte = [i](std::string_view s) {
            // The previous byte comes from the same string: whether a byte is the second half of a
            // Latin-1 letter depends on its own neighbour.
            return foldByte(i ? static_cast<unsigned char>(s[i - 1]) : 0, static_cast<unsigned char>(s[i]),
                            false);
        };
        const unsigned char ca = byte(a), cb = byte(b);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    // Folding never changes the length, so different sizes settle it without looking at the text.
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

std::u16string toUpper(std::u16string_view s)
{
    std::u16string out(s);
    for (auto& c : out) c = upperUnit(c);
    return out;
}

std::u16string toLower(std::u16string_view s)
{
    std::u16string out(s);
    for (auto& c : out) c = lowerUnit(c);
    return out;
}

std::string toUpper(std::string_view s) { return foldNarrow(s, true); }

std::string toLower(std::string_view s) { return foldNarrow(s, false); }

char16_t foldCase(char16_t c) { return lowerUnit(c); }

std::u16string trim(std::u16string_view s) { return std::u16string(trimView(s)); }

std::string trim(std::string_view s) { return std::string(trimView(s)); }

std::u16string formatW(const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::u16string out = vformatW(fmt, args);
    va_end(args);
    return out;
}

namespace {

enum class Len { None, HH, H, L, LL, LD, Size, IntMax, PtrDiff, I32, I64 };

// One conversion of a format: flags, width and precision (also as text for the C library), the
// argument's size, and the conversion's letter.
struct Conversion {
    // What stands between '%' and the length letter, with any '*' already replaced by its number.
    std::string spec;
    bool left = false;
    int width = -1;
    // -1 means none was given, which differs from 0: "%.0f" drops the decimals, "%f" prints six.
    int precision = -1;
    Len len = Len::None;
    bool wideString = false;
    bool narrowString = false;
    char16_t conv = 0;
};

// A width or precision written out: digits, capped at kMaxWidth.
int readCount(const char16_t*& p)
{
    int n = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        n = n * 10 + (*p - u'0');
        // Capped inside the loop, so n * 10 cannot overflow however many digits follow; the
        // remaining digits are still consumed.
        if (n > kMaxWidth) n = kMaxWidth;
    }
    return n;
}

// Flags, width and precision after the '%'; a '*' takes its number from the arguments.
void readFlagsWidthPrecision(const char16_t*& p, va_list* args, Conversion& c)
{
    // '0' is a flag only here, before the width: in "%08d" it is taken by this loop and the 8 is
    // read as the width.
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
        if (*p == u'-') c.left = true;
        c.spec.push_back(static_cast<char>(*p++));
    }
    if (*p == u'*') {
        c.width = va_arg(*args, int);
        // A negative '*' width means left alignment: -8 leaves "-8" in the spec. INT_MIN has no
        // positive counterpart, hence its own case.
        if (c.width < 0) {
            c.left = true;
            c.spec.push_back('-');
            c.width = c.width == INT_MIN ? kMaxWidth : -c.width;
        }
        ++p;
    } else if (*p >= u'0' && *p <= u'9') {
        c.width = readCount(p);
    }
    if (c.width > kMaxWidth) c.width = kMaxWidth;
    if (*p == u'.') {
        ++p;
        // A '.' without digits means precision 0.
        c.precision = 0;
        if (*p == u'*') {
            c.precision = va_arg(*args, int);
            // A negative '*' precision counts as not given.
            if (c.precision < 0) c.precision = -1;
            ++p;
        } else {
            c.precision = readCount(p);
        }
        if (c.precision > kMaxWidth) c.precision = kMaxWidth;
    }
    // Both are written as digits, so appendNumber needs no extra arguments. "%-*.3f" with 8 leaves
    // the spec "-8.3".
    if (c.width >= 0) c.spec += std::to_string(c.width);
    if (c.precision >= 0) c.spec += "." + std::to_string(c.precision);
}

// The argument's size: the C letters, 'w' for a wide string, and the system's I32 / I64 / I.
void readLength(const char16_t*& p, Conversion& c)
{
    switch (*p) {
    case u'h':
        ++p;
        c.len = Len::H;
        c.narrowString = true;
        if (*p == u'h') {
            ++p;
            c.len = Len::HH;
        }
        break;
    case u'l':
        ++p;
        c.len = Len::L;
        c.wideString = true;
        if (*p == u'l') {
            ++p;
            c.len = Len::LL;
            // "ll" speaks of a 64-bit integer, so it must not make a string or character wide as
            // 'l' does.
            c.wideString = false;
        }
        break;
    case u'w':
        ++p;
        c.wideString = true;
        break;
    case u'L':
        ++p;
        c.len = Len::LD;
        break;
    case u'z':
        ++p;
        c.len = Len::Size;
        break;
    case u'j':
        ++p;
        c.len = Len::IntMax;
        break;
    case u't':
        ++p;
        c.len = Len::PtrDiff;
        break;
    case u'I':
        // The digits are checked before they are consumed, so "%I64d" reads 64 bits while "%Id"
        // reads a pointer-sized number and leaves the 'd' as the letter.
        if (p[1] == u'6' && p[2] == u'4') {
            p += 3;
            c.len = Len::I64;
        } else if (p[1] == u'3' && p[2] == u'2') {
            p += 3;
            c.len = Len::I32;
        } else {
            ++p;
            c.len = Len::Size;
        }
        break;
    default: break;
    }
}

void writeSigned(std::u16string& out, const Conversion& c, va_list* args)
{
    // Arguments smaller than int arrive as int, so they are fetched as int and then narrowed: 300
    // with "%hhd" prints 44. Once widened to long long, one length modifier serves them all.
    long long v;
    switch (c.len) {
    case Len::HH: v = static_cast<signed char>(va_arg(*args, int)); break;
    case Len::H: v = static_cast<short>(va_arg(*args, int)); break;
    case Len::LL:
    case Len::I64:
    case Len::IntMax:
    case Len::LD: v = va_arg(*args, long long); break;
    case Len::Size:
    case Len::PtrDiff: v = va_arg(*args, std::ptrdiff_t); break;
    default: v = va_arg(*args, int); break;   // 'l' is 32 bits, as the system's LONG
    }
    appendNumber(out, c.spec, "ll", 'd', v);
}

void writeUnsigned(std::u16string& out, const Conversion& c, va_list* args)
{
    unsigned long long v;
    switch (c.len) {
    case Len::HH: v = static_cast<unsigned char>(va_arg(*args, unsigned)); break;
    case Len::H: v = static_cast<unsigned short>(va_arg(*args, unsigned)); break;
    case Len::LL:
    case Len::I64:
    case Len::IntMax:
    case Len::LD: v = va_arg(*args, unsigned long long); break;
    case Len::Size:
    case Len::PtrDiff: v = va_arg(*args, std::size_t); break;
    // Fetched as 32 bits before widening, so -1 with "%x" prints ffffffff and not sixteen digits.
    // A 64-bit value needs ll, I64, j or a pointer-sized length, as in writeSigned.
    default: v = va_arg(*args, unsigned); break;
    }
    appendNumber(out, c.spec, "ll", static_cast<char>(c.conv), v);
}

void writeFloating(std::u16string& out, const Conversion& c, va_list* args)
{
    // A long double has to be fetched as its own type, or the list would be read wrongly from
    // there on; a float arrives as a double.
    if (c.len == Len::LD)
        appendNumber(out, c.spec, "L", static_cast<char>(c.conv), va_arg(*args, long double));
    else
        appendNumber(out, c.spec, "", static_cast<char>(c.conv), va_arg(*args, double));
}

// As the system prints pointers: every hex digit, upper case.
void writePointer(std::u16string& out, const Conversion& c, va_list* args)
{
    const auto v = reinterpret_cast<std::uintptr_t>(va_arg(*args, void*));
    char hex[2 * sizeof(void*) + 1];
    // Two digits a byte, 16 with 64-bit pointers, and no "0x". Of flags, width and precision just
    // '-' and the width have an effect.
    std::snprintf(hex, sizeof hex, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                  static_cast<unsigned long long>(v));
    appendPadded(out, plat::toUtf16(hex), c.width, c.left);
}

void writeCharacter(std::u16string& out, const Conversion& c, va_list* args)
{
    // "%c" is wide unless 'h' is given, and "%C" is narrow unless 'l' or 'w' is given.
    const bool narrow = c.conv == u'C' ? !c.wideString : c.narrowString;
    const int v = va_arg(*args, int);
    std::u16string ch;
    if (narrow) {
        const char b = static_cast<char>(v);
        // One byte is decoded by itself, so with UTF-8 as the page a byte from 0x80 up gives
        // U+FFFD.
        ch = plat::decode(CP_ACP, std::string_view(&b, 1));
    } else {
        ch.push_back(static_cast<char16_t>(v));
    }
    appendPadded(out, ch, c.width, c.left);
}

void writeString(std::u16string& out, const Conversion& c, va_list* args)
{
    // The same rule as in writeCharacter: 's' is wide by default, 'S' narrow.
    const bool narrow = c.conv == u'S' ? !c.wideString : c.narrowString;
    const int precision = c.precision;
    std::u16string text;
    if (narrow) {
        const char* s = va_arg(*args, const char*);
        if (!s) {
            // Shown in full, because the precision is not applied to it.
            text = u"(null)";
        } else {
            // The precision counts bytes here. "%.1hs" on C3 A9 starts with n = 1, finds the trail
            // byte A9 at the cut and steps back to 0, so nothing is printed instead of half a
            // letter.
            size_t n = precision >= 0 ? strnlen(s, static_cast<size_t>(precision)) : std::strlen(s);
            // Do not cut a UTF-8 sequence in half.
            if (precision >= 0 && s[n] != '\0')
                while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
            // Narrow strings are read as UTF-8 whatever the ANSI page is, unlike the single
            // characters above.
            text = plat::toUtf16(std::string_view(s, n));
        }
    } else {
        const char16_t* s = va_arg(*args, const char16_t*);
        if (!s) {
            text = u"(null)";
        } else {
            // The precision is tested before the unit is read, so an array of exactly that many
            // units needs no terminating zero.
            size_t n = 0;
            while ((precision < 0 || n < static_cast<size_t>(precision)) && s[n]) ++n;
            text.assign(s, n);
        }
    }
    appendPadded(out, text, c.width, c.left);
}

// Writes one conversion; false for a letter that is none (the caller copies it as it stands).
bool writeConversion(std::u16string& out, const Conversion& c, va_list* args)
{
    switch (c.conv) {
    case u'd':
    case u'i': writeSigned(out, c, args); return true;
    case u'u':
    case u'x':
    case u'X':
    case u'o': writeUnsigned(out, c, args); return true;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A': writeFloating(out, c, args); return true;
    case u'p': writePointer(out, c, args); return true;
    case u'c':
    case u'C': writeCharacter(out, c, args); return true;
    case u's':
    case u'S': writeString(out, c, args); return true;
    // The pointer is still taken from the list, so that the conversions after it get their own
    // arguments.
    case u'n':
        // Writing through a pointer from a format string is never done.
        (void)va_arg(*args, void*);
        return true;
    default: return false;
    }
}

}   // namespace

std::u16string vformatW(const char16_t* fmt, va_list ap)
{
    std::u16string out;
    if (!fmt) return out;
    va_list args;
    // The helpers advance one shared list through a pointer. A local copy is needed for that:
    // where va_list is an array type, the address of the parameter would have another type. It
    // also leaves the caller's list untouched.
    va_copy(args, ap);
    const char16_t* p = fmt;
    while (*p) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            out.push_back(u'%');
            ++p;
            continue;
        }
        Conversion c;
        readFlagsWidthPrecision(p, &args, c);
        readLength(p, c);
        c.conv = *p;
        // The format ended inside a conversion, and the piece is copied as written: "50%" stays
        // "50%".
        if (c.conv == 0) {
            out.append(start, p);
            break;
        }
        ++p;
        // An unknown letter is shown together with its '%', flags and sizes. Numbers that a '*'
        // took are used up all the same.
        if (!writeConversion(out, c, &args)) out.append(start, p);
    }
    va_end(args);
    return out;
}

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list again;
    // A list can be walked once, and the text needs two passes: one to measure and one to write.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        // One more for the zero that vsnprintf writes, removed again below. A formatting error or
        // empty result leaves the string empty.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

size_t wcslen16(const char16_t* s)
{
    if (!s) return 0;
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

long wcstol16(const char16_t* s, char16_t** end, int base)
{
    const ParsedNumber r = parseNumber(s, base);
    if (end) *end = const_cast<char16_t*>(r.end);
    // The negative side reaches one further: "-2147483648" is valid, while "2147483648" sets
    // ERANGE and returns 2147483647.
    const unsigned long long limit = r.negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (r.overflow || r.magnitude > limit) {
        errno = ERANGE;
        return r.negative ? -0x80000000L : 0x7FFFFFFFL;
    }
    // Without digits this is 0 and `end` equals the input, which is how a caller tells it from a
    // real zero. errno is not cleared on success.
    return r.negative ? -static_cast<long>(r.magnitude) : static_cast<long>(r.magnitude);
}

unsigned long wcstoul16(const char16_t* s, char16_t** end, int base)
{
    const ParsedNumber r = parseNumber(s, base);
    if (end) *end = const_cast<char16_t*>(r.end);
    if (r.overflow || r.magnitude > 0xFFFFFFFFull) {
        errno = ERANGE;
        return 0xFFFFFFFFul;
    }
    const auto v = static_cast<std::uint32_t>(r.magnitude);
    // A minus sign wraps modulo 2^32, so "-1" gives 4294967295; the range check above looks at the
    // digits alone.
    return r.negative ? static_cast<std::uint32_t>(0u - v) : v;
}

// The value is already clamped to 32 bits, so the cast loses nothing. A null string gives 0, and
// "12abc" gives 12.
int wtoi(const char16_t* s) { return static_cast<int>(wcstol16(s, nullptr, 10)); }

}   // namespace plat
