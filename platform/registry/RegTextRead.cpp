// Reading .reg texts: statements for an import, trees for a hive file.
#include "platform/registry/RegText.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

namespace plat::reg {

const char kRegTextHeader[] = "Windows Registry Editor Version 5.00";
const char kHiveSealLine[] = ";@sealed";
const char kHiveEndLine[] = ";@end";

namespace {

// A value name an import text may give, in UTF-16 code units: as long as a key name's part.
constexpr size_t kMaxImportedValueName = 255;

// The line (from 1) of the byte or code unit at offset `at` of a text whose line ends are `nl`.
template <typename Char> int lineAt(const Char* text, size_t at, Char nl)
{
    int line = 1;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == nl) ++line;
    return line;
}

// The offset of the first byte of text that is not well-formed UTF-8 (overlong forms, surrogates
// and values past U+10FFFF included), or npos.
size_t firstBadUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned lo = 0x80, hi = 0xBF;   // the bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return i;
        }
        if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return i;
        for (size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return i;
        i += len;
    }
    return std::string_view::npos;
}

// UTF-16LE with BOM becomes UTF-8 in storage; UTF-8 is used in place, without its BOM. An import
// text must be well-formed (an odd byte count or a lone surrogate in UTF-16, a malformed sequence
// in UTF-8 is refused with its line); a hive file is taken as it is.
std::string_view decodeText(std::string_view text, RegTextSource source, std::string* storage,
                            RegTextResult* error)
{
    const bool strict = source == RegTextSource::Import;
    auto refuse = [&](int line, const char* what) {
        *error = RegTextResult{ERROR_BAD_FORMAT, "line " + std::to_string(line) + ": " + what};
        return std::string_view();
    };
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
        static_cast<unsigned char>(text[1]) == 0xFE) {
        std::u16string wide;
        wide.reserve(text.size() / 2);
        for (size_t i = 2; i + 1 < text.size(); i += 2)
            wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                                 (static_cast<unsigned char>(text[i + 1]) << 8)));
        if (strict) {
            if (text.size() % 2 != 0)
                return refuse(lineAt(wide.data(), wide.size(), u'\n'),
                              "invalid UTF-16 text (an odd number of bytes)");
            for (size_t i = 0; i < wide.size(); ++i) {
                const char16_t c = wide[i];
                const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
                if (high && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                    ++i;
                    continue;
                }
                if (high || low)
                    return refuse(lineAt(wide.data(), i, u'\n'), "invalid UTF-16 text (a lone surrogate)");
            }
        }
        *storage = toUtf8(wide);
        return *storage;
    }
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (strict) {
        if (size_t bad = firstBadUtf8(text); bad != std::string_view::npos)
            return refuse(lineAt(text.data(), bad, '\n'), "invalid UTF-8 text");
    }
    return text;
}

std::string_view trimView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// toUtf16 into a buffer that keeps its room from line to line: ASCII, the whole of a hive the
// registry writes for the suite, is widened in place.
void toUtf16Into(std::string_view utf8, std::u16string* out)
{
    out->resize(utf8.size());
    char16_t* w = out->data();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            *out = toUtf16(utf8);
            return;
        }
        w[i] = c;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text at the start of s (after the opening quote is checked); s is left after the closing
// quote. Escapes: \\ and \"; any other backslash stands for itself, and the character after the
// first such one goes to *unknownEscape when that is given (it is left alone otherwise).
// out: nullptr to check the text only.
bool takeQuoted(std::string_view& s, std::string* out, char* unknownEscape = nullptr)
{
    if (s.empty() || s.front() != '"') return false;
    if (out) out->clear();
    size_t from = 1;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            if (out) out->append(s.substr(from, i - from));
            s.remove_prefix(i + 1);
            return true;
        }
        if (c != '\\' || i + 1 >= s.size()) continue;
        if (s[i + 1] == '\\' || s[i + 1] == '"') {
            if (out) {
                out->append(s.substr(from, i - from));
                out->push_back(s[i + 1]);
            }
            from = ++i + 1;
        } else if (unknownEscape && !*unknownEscape) {
            *unknownEscape = s[i + 1];
        }
    }
    if (out) out->append(s.substr(from));
    s.remove_prefix(s.size());
    return false;
}

// whole: every byte has two digits and the list does not end in a comma, as the writer puts it.
bool parseHexList(std::string_view s, std::vector<BYTE>* out, bool* whole)
{
    out->clear();
    *whole = true;
    s = trimView(s);
    if (s.empty()) return true;
    while (true) {
        size_t comma = s.find(',');
        std::string_view part = trimView(s.substr(0, comma));
        if (part.size() < 1 || part.size() > 2) return false;
        int v = 0;
        for (char c : part) {
            int d = hexDigit(c);
            if (d < 0) return false;
            v = v * 16 + d;
        }
        *whole = *whole && part.size() == 2;
        out->push_back(static_cast<BYTE>(v));
        if (comma == std::string_view::npos) return true;
        s.remove_prefix(comma + 1);
        if (trimView(s).empty()) {
            *whole = false;
            return true;   // a trailing comma
        }
    }
}

// A string value's UTF-16LE data with its terminator. wide: a buffer for the conversion.
void stringData(std::string_view utf8, std::u16string* wide, std::vector<BYTE>* data)
{
    toUtf16Into(utf8, wide);
    data->resize((wide->size() + 1) * 2);
    BYTE* p = data->data();
    for (char16_t c : *wide) {
        *p++ = static_cast<BYTE>(c & 0xFF);
        *p++ = static_cast<BYTE>(c >> 8);
    }
    p[0] = 0;
    p[1] = 0;
}

// A string's UTF-16 data holding a NUL before its terminator.
bool hasInnerNul(const std::vector<BYTE>& data)
{
    for (size_t i = 0; i + 3 < data.size(); i += 2)
        if (data[i] == 0 && data[i + 1] == 0) return true;
    return false;
}

bool parseRightsLine(std::string_view line, RegStatement* st)
{
    if (line.substr(0, 8) == ";@owner=") {
        st->kind = RegStatement::Kind::Owner;
        st->owner = std::string(trimView(line.substr(8)));
        return true;
    }
    if (line.substr(0, 8) != ";@grant=") return false;
    std::string_view rest = trimView(line.substr(8));
    size_t first = rest.find(':');
    size_t last = rest.rfind(':');
    if (first == std::string_view::npos || last == first) return false;
    std::string_view kind = rest.substr(0, first);
    if (kind == "user")
        st->grant.kind = RegPrincipal::User;
    else if (kind == "group")
        st->grant.kind = RegPrincipal::Group;
    else
        return false;
    st->grant.name = std::string(rest.substr(first + 1, last - first - 1));
    std::string rights(rest.substr(last + 1));
    char* end = nullptr;
    st->grant.rights = static_cast<REGSAM>(std::strtoul(rights.c_str(), &end, 0));
    if (st->grant.name.empty() || end == rights.c_str() || *end != 0) return false;
    st->kind = RegStatement::Kind::Grant;
    return true;
}

// The levels of a key name below its root: "ROOT\a\b" is 2. Empty parts do not count.
size_t levelsBelowRoot(std::string_view path)
{
    size_t parts = 0;
    bool inPart = false;
    for (char c : path) {
        if (c == '\\') {
            inPart = false;
        } else if (!inPart) {
            inPart = true;
            ++parts;
        }
    }
    return parts ? parts - 1 : 0;
}

struct Line {
    int number = 0;
    std::string_view text;
    bool continuedIntoNothing = false;   // its last part ended in '\\' before an empty line or the end
};

// The lines of a text that are not empty, trimmed, with hex lists continued by a trailing
// backslash joined to one line, one at a time. Lines point into the text, joined ones into the
// reader (a deque keeps them in place). It reads one line ahead to tell the last one.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) { m_hasNext = advance(&m_next); }

    // last: no line that is not empty follows this one.
    bool next(Line* line, bool* last)
    {
        if (!m_hasNext) return false;
        *line = m_next;
        m_hasNext = advance(&m_next);
        *last = !m_hasNext;
        return true;
    }

private:
    // Only a hex list goes on over lines. A string value's backslash at the end of a line leaves
    // its quote open, and the line is refused as it stands.
    static bool endsContinued(std::string_view t)
    {
        if (t.empty() || t.back() != '\\' || t.front() == '[' || t.front() == ';') return false;
        std::string_view s = t;
        if (s.front() == '@')
            s.remove_prefix(1);
        else if (!takeQuoted(s, nullptr))
            return false;
        s = trimView(s);
        return !s.empty() && s.front() == '=' && trimView(s.substr(1)).substr(0, 3) == "hex";
    }

    bool advance(Line* out)
    {
        while (!m_done) {
            const size_t nl = m_text.find('\n', m_pos);
            const std::string_view t =
                trimView(m_text.substr(m_pos, (nl == std::string_view::npos ? m_text.size() : nl) - m_pos));
            ++m_number;
            if (nl == std::string_view::npos)
                m_done = true;
            else
                m_pos = nl + 1;
            bool have = false;
            bool intoNothing = false;
            if (m_pendingOpen) {
                intoNothing = t.empty();
                m_pending += t;
            } else if (endsContinued(t)) {
                m_pending.assign(t);
                m_pendingOpen = true;
                m_pendingLine = m_number;
            } else if (!t.empty()) {
                *out = Line{m_number, t};
                have = true;
            }
            if (m_pendingOpen) {
                if (endsContinued(m_pending)) {
                    m_pending.pop_back();
                    m_pendingOpen = !m_pending.empty();   // a lone backslash joins nothing
                } else {
                    have = true;
                    closePending(out, intoNothing);
                }
            }
            if (have) return true;
        }
        if (!m_pendingOpen || m_pending.empty()) return false;
        closePending(out, true);
        return true;
    }

    void closePending(Line* out, bool intoNothing)
    {
        m_joined.push_back(std::move(m_pending));
        *out = Line{m_pendingLine, m_joined.back(), intoNothing};
        m_pending.clear();
        m_pendingOpen = false;
    }

    std::string_view m_text;
    size_t m_pos = 0;
    int m_number = 0;
    bool m_done = false;
    std::string m_pending;
    bool m_pendingOpen = false;
    int m_pendingLine = 0;
    std::deque<std::string> m_joined;
    Line m_next;
    bool m_hasNext = false;
};

// What one parse found beside its statements.
struct ParseOutcome {
    RegTextResult result;
    int failedLine = 0;   // the line of the error in result
    bool failedOnLastLine = false;
    bool sealed = false;   // the seal line follows the header
    bool ended = false;    // the end line was read
    std::string damage;    // HiveFile: the first thing skipped, and where
};

RegTextResult fault(int line, const std::string& what)
{
    return RegTextResult{ERROR_BAD_FORMAT, "line " + std::to_string(line) + ": " + what};
}

// The data after '=' of a value line. whole: written in full, as the writer puts it.
// Buffers one parse reuses from line to line, so that reading a line allocates nothing once they
// have grown.
struct Scratch {
    std::string text;
    std::u16string wide;
};

// convert: false for the lines of a key off the path a hive read builds, which are only checked.
// An escape an import text may not hold: only \\ and \" are written.
RegTextResult unknownEscapeFault(int lineNo, char escaped, const char* where)
{
    return fault(lineNo, std::string("unknown escape '\\") + escaped + "' in the " + where +
                             " (only \\\\ and \\\" are taken)");
}

RegTextResult parseValueData(std::string_view s, int lineNo, RegStatement* st, bool* whole, Scratch* sc,
                             bool convert, RegTextSource source)
{
    *whole = true;
    const bool strict = source == RegTextSource::Import;
    if (!s.empty() && s.front() == '"') {
        char escaped = 0;
        if (!takeQuoted(s, convert ? &sc->text : nullptr, strict ? &escaped : nullptr))
            return fault(lineNo, "string value without closing quote");
        if (!trimView(s).empty()) return fault(lineNo, "text after the closing quote");
        if (escaped) return unknownEscapeFault(lineNo, escaped, "string value");
        st->type = REG_SZ;
        if (convert) stringData(sc->text, &sc->wide, &st->data);
        return {};
    }
    if (s.substr(0, 6) == "dword:") {
        std::string_view digits = trimView(s.substr(6));
        if (digits.empty() || digits.size() > 8) return fault(lineNo, "dword needs 1 to 8 hex digits");
        DWORD v = 0;
        for (char c : digits) {
            int d = hexDigit(c);
            if (d < 0) return fault(lineNo, "bad hex digit in dword");
            v = v * 16 + static_cast<DWORD>(d);
        }
        *whole = digits.size() == 8;
        st->type = REG_DWORD;
        st->data = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                    static_cast<BYTE>(v >> 24)};
        return {};
    }
    if (s.substr(0, 3) != "hex")
        return fault(lineNo, "unknown value data (expected \"text\", dword:, hex: or -)");
    s.remove_prefix(3);
    st->type = REG_BINARY;
    if (!s.empty() && s.front() == '(') {
        size_t close = s.find(')');
        if (close == std::string_view::npos || close == 1 || close > 9)
            return fault(lineNo, "bad type in hex(...)");
        DWORD t = 0;
        for (char c : s.substr(1, close - 1)) {
            int d = hexDigit(c);
            if (d < 0) return fault(lineNo, "bad type in hex(...)");
            t = t * 16 + static_cast<DWORD>(d);
        }
        st->type = t;
        s.remove_prefix(close + 1);
    }
    if (s.empty() || s.front() != ':') return fault(lineNo, "expected ':' after hex");
    if (!parseHexList(s.substr(1), &st->data, whole))
        return fault(lineNo, "bad byte list (expected hex pairs separated by commas)");
    return {};
}

RegTextResult parseValueLine(std::string_view s, int lineNo, RegStatement* st, bool* whole, Scratch* sc,
                             bool convert, RegTextSource source)
{
    *whole = true;
    const bool strict = source == RegTextSource::Import;
    std::string& name = sc->text;
    name.clear();
    const std::string_view quoted = s;   // unquoting leaves a NUL where it was
    char escaped = 0;
    if (s.front() == '@') {
        s.remove_prefix(1);
    } else if (!takeQuoted(s, convert ? &name : nullptr, strict ? &escaped : nullptr)) {
        return fault(lineNo, "value name without closing quote");
    }
    if (quoted.substr(0, quoted.size() - s.size()).find('\0') != std::string_view::npos)
        return fault(lineNo, "a NUL character in the value name");
    if (escaped) return unknownEscapeFault(lineNo, escaped, "value name");
    if (convert) toUtf16Into(name, &st->name);
    if (strict && st->name.size() > kMaxImportedValueName)
        return fault(lineNo, "the value name is " + std::to_string(st->name.size()) +
                                 " characters long, more than " + std::to_string(kMaxImportedValueName));
    s = trimView(s);
    if (s.empty() || s.front() != '=') return fault(lineNo, "expected '=' after the value name");
    s = trimView(s.substr(1));
    if (s == "-") {
        st->kind = RegStatement::Kind::DeleteValue;
        return {};
    }
    st->kind = RegStatement::Kind::Value;
    return parseValueData(s, lineNo, st, whole, sc, convert, source);
}

// Tells from a key line's text alone that the key lies off the path a read of one path builds, so
// that neither its name nor its values need converting. It judges only when the path is plain
// ASCII (folded as the letters a to z; no other text folds to ASCII); any key it cannot judge is
// left to the tree.
class PathFilter {
public:
    PathFilter(std::u16string_view rootName, const std::vector<std::u16string>& path)
    {
        std::u16string folded = foldName(rootName);
        for (const auto& part : path) folded += u'\\' + foldName(part);
        for (char16_t c : folded) {
            if (c >= 0x80) return;
            m_path.push_back(static_cast<char>(c));
        }
        m_ascii = !folded.empty();
    }

    // Whether the key named inner ("ROOT\a\b") lies inside the hive and off the path, and names no
    // key of the path that the tree does not hold yet.
    bool offPath(std::string_view inner)
    {
        if (!m_ascii) return false;
        // The path and inner agree up to L; inner holds no empty part there (the path has none).
        // Key lines follow each other in name order, so most of what the last one agreed on is
        // the same text in this one and is not compared again.
        const size_t n = std::min(inner.size(), m_path.size());
        size_t L = std::min(commonPrefix(inner, m_last), m_lastAgreed);
        while (!m_slashes.empty() && m_slashes.back() >= L) m_slashes.pop_back();
        for (; L < n; ++L) {
            auto c = static_cast<unsigned char>(inner[L]);
            if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
            if (c != static_cast<unsigned char>(m_path[L])) break;
            if (c == '\\') m_slashes.push_back(L);
        }
        m_last = inner;
        m_lastAgreed = L;
        const size_t slashes = m_slashes.size();
        // An empty part where they part (a doubled or trailing backslash) is left to the tree.
        if (L > 0 && inner[L - 1] == '\\' && (L == inner.size() || inner[L] == '\\')) return false;
        size_t matched = 0;   // keys of the path that inner names
        if (L == inner.size()) {
            if (L == m_path.size() || m_path[L] == '\\') return false;   // on the path
            if (slashes == 0) return false;
            matched = slashes - 1;
        } else if (L == m_path.size() && inner[L] == '\\') {
            if (inner.find_first_not_of('\\', L) == std::string_view::npos) return false;   // the key
            matched = slashes;                                                              // a key below it
        } else {
            if (slashes == 0) return false;   // the root's name differs: outside the hive?
            matched = slashes - 1;
        }
        return matched <= m_built;
    }

    // The tree holds the first n keys of the path.
    void built(size_t n) { m_built = std::max(m_built, n); }

private:
    static size_t commonPrefix(std::string_view a, std::string_view b)
    {
        const size_t n = std::min(a.size(), b.size());
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x = 0, y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) break;
        }
        while (i < n && a[i] == b[i]) ++i;
        return i;
    }

    std::string m_path;   // the root's name and the path, folded, joined by backslashes
    bool m_ascii = false;
    size_t m_built = 0;
    std::string_view m_last;         // the last key line judged (it stays in the text read)
    size_t m_lastAgreed = 0;         // how far it agreed with the path
    std::vector<size_t> m_slashes;   // where its backslashes lie in that part
};

RegTextResult parseKeyLine(std::string_view line, int lineNo, RegStatement* st, PathFilter* filter)
{
    if (line.back() != ']') return fault(lineNo, "key line without closing ']'");
    std::string_view inner(line.data() + 1, line.size() - 2);
    st->kind = RegStatement::Kind::Key;
    if (!inner.empty() && inner.front() == '-') {
        st->kind = RegStatement::Kind::DeleteKey;
        inner.remove_prefix(1);
    }
    if (inner.empty()) return fault(lineNo, "empty key name");
    if (std::memchr(inner.data(), 0, inner.size())) return fault(lineNo, "a NUL character in the key name");
    if (inner.size() > kMaxKeyDepth && levelsBelowRoot(inner) > kMaxKeyDepth)
        return fault(lineNo, "the key is deeper than " + std::to_string(kMaxKeyDepth) + " levels");
    st->offPath = filter && st->kind == RegStatement::Kind::Key && filter->offPath(inner);
    if (!st->offPath) toUtf16Into(inner, &st->path);
    return {};
}

// The statements of a text, each handed to emit(RegStatement&) as it is read (emit may move from
// it). HiveFile: a key deeper than the limit is skipped with its lines and noted as damage; a last
// value line that is not whole is left out and noted.
template <typename Emit>
ParseOutcome parseStatements(std::string_view raw, RegTextSource source, Emit&& emit,
                             PathFilter* filter = nullptr)
{
    const bool hive = source == RegTextSource::HiveFile;
    ParseOutcome o;
    std::string decoded;
    const std::string_view text = decodeText(raw, source, &decoded, &o.result);
    if (o.result.status != ERROR_SUCCESS) return o;
    LineReader reader(text);
    Line current;
    bool isLast = false;
    auto failAt = [&](RegTextResult r) {
        o.result = std::move(r);
        o.failedLine = current.number;
        o.failedOnLastLine = isLast;
        return o;
    };
    bool sawHeader = false, inKey = false, skipping = false, emitted = false, offPath = false;
    std::optional<int> cutValueLine;
    RegStatement st;
    Scratch scratch;
    while (reader.next(&current, &isLast)) {
        const int lineNo = current.number;
        const std::string_view line = current.text;
        if (!sawHeader) {
            if (line != kRegTextHeader && line != "REGEDIT4")
                return failAt(
                    fault(lineNo, "not a registry text (the first line must be the format header)"));
            sawHeader = true;
            continue;
        }
        if (o.ended) {
            o.damage = "line " + std::to_string(lineNo) + ": text after the end line";
            break;
        }
        // One statement is filled line after line: its buffers keep their room.
        st.kind = RegStatement::Kind::Key;
        st.line = lineNo;
        st.type = REG_NONE;
        st.path.clear();
        st.name.clear();
        st.data.clear();
        st.owner.clear();
        st.grant = RegGrant{};
        st.offPath = false;
        // The rights of a key off the path are not kept (they follow a key line, so they are in
        // place).
        if (line.front() == ';') {
            if (hive && line == kHiveSealLine && !emitted && !inKey) {
                o.sealed = true;
            } else if (hive && line == kHiveEndLine) {
                o.ended = true;
            } else if (hive && !skipping && !offPath && parseRightsLine(line, &st)) {
                if (!inKey) return failAt(fault(lineNo, "rights line before the first key"));
                emit(st);
                emitted = true;
            }
            continue;
        }
        if (line.front() == '[') {
            RegTextResult r = parseKeyLine(line, lineNo, &st, filter);
            skipping = hive && r.status != ERROR_SUCCESS && line.back() == ']' &&
                levelsBelowRoot(std::string_view(line).substr(1, line.size() - 2)) > kMaxKeyDepth;
            if (skipping) {
                if (o.damage.empty()) o.damage = r.message;
                inKey = true;
                continue;
            }
            if (r.status != ERROR_SUCCESS) return failAt(std::move(r));
            inKey = st.kind == RegStatement::Kind::Key;
            offPath = st.offPath;
            emit(st);
            emitted = true;
            continue;
        }
        if (line.front() != '"' && line.front() != '@')
            return failAt(fault(lineNo, "expected a key line '[...]' or a value line"));
        if (!inKey) return failAt(fault(lineNo, "value outside a key"));
        bool whole = true;
        if (RegTextResult r = parseValueLine(line, lineNo, &st, &whole, &scratch, !offPath, source);
            r.status != ERROR_SUCCESS)
            return failAt(std::move(r));
        if (!hive && st.kind == RegStatement::Kind::Value) {
            if (current.continuedIntoNothing && isLast)
                return failAt(fault(lineNo, "the value's last line ends in '\\' at the end of the file"));
            const std::string name = st.name.empty() ? std::string("@") : "'" + toUtf8(st.name) + "'";
            if (st.type == REG_SZ && hasInnerNul(st.data))
                return failAt(fault(lineNo, "a NUL character in the string value " + name));
            if (st.data.size() > kMaxValueBytes)
                return failAt(fault(lineNo,
                                    "the value " + name + " holds " + std::to_string(st.data.size()) +
                                        " bytes, more than " + std::to_string(kMaxValueBytes >> 20) +
                                        " MiB"));
        }
        if (skipping) continue;
        if (hive && !whole && isLast) {
            cutValueLine = lineNo;
        } else {
            emit(st);
            emitted = true;
        }
    }
    if (!hive && !sawHeader) {
        o.result = fault(1, "the text is empty (no format header)");
        o.failedLine = 1;
        return o;
    }
    if (cutValueLine && o.damage.empty())
        o.damage = "line " + std::to_string(*cutValueLine) + ": the value is cut short";
    return o;
}

HiveReadResult corrupt(const std::string& what)
{
    return HiveReadResult{RegTextResult{ERROR_REGISTRY_CORRUPT, what}, {}};
}

// The parts of a key name after its root, taken one at a time without copying.
class PathParts {
public:
    explicit PathParts(std::u16string_view path) : m_rest(path) {}
    bool next(std::u16string_view* part)
    {
        while (!m_rest.empty()) {
            const size_t bs = m_rest.find(u'\\');
            *part = m_rest.substr(0, bs);
            m_rest.remove_prefix(bs == std::u16string_view::npos ? m_rest.size() : bs + 1);
            if (!part->empty()) return true;
        }
        return false;
    }

private:
    std::u16string_view m_rest;
};

}   // namespace

RegTextResult parseRegText(std::string_view text, RegTextSource source, std::vector<RegStatement>* out)
{
    out->clear();
    return parseStatements(text, source, [out](RegStatement& s) { out->push_back(std::move(s)); }).result;
}

HiveReadResult buildTree(std::string_view text, RegNode& root, const std::vector<std::u16string>* only)
{
    RegNode tree;
    tree.name = root.name;
    RegNode* cur = nullptr;   // the key the lines now read belong to
    bool keep = true;         // whether they go into the tree (only the keys on `only` do)
    bool anyKey = false;
    std::vector<RegNode*> chain;             // the keys of the last key line below the root: a file lists a
                                             // key's sub-keys after it, so the next line shares most of them
    std::optional<std::string> buildError;   // the first line the tree cannot take
    std::optional<PathFilter> filter;
    if (only) filter.emplace(root.name, *only);
    ParseOutcome o = parseStatements(
        text, RegTextSource::HiveFile,
        [&](RegStatement& s) {
            if (buildError) return;
            switch (s.kind) {
            case RegStatement::Kind::Key: {
                anyKey = true;
                if (s.offPath) {
                    keep = false;
                    cur = &tree;
                    return;
                }
                PathParts parts(s.path);
                std::u16string_view part;
                if (!parts.next(&part) || !sameName(part, root.name)) {
                    buildError = "line " + std::to_string(s.line) + ": a key outside the hive";
                    return;
                }
                size_t depth = 0, shared = 0;
                keep = true;
                cur = &tree;
                while (parts.next(&part)) {
                    if (only && (depth >= only->size() || !sameName(part, (*only)[depth]))) {
                        keep = false;
                        break;
                    }
                    if (depth == shared && shared < chain.size() && sameName(part, chain[shared]->name)) {
                        cur = chain[shared++];
                    } else {
                        chain.resize(depth);
                        cur = cur->childOrCreate(part, nullptr);
                        chain.push_back(cur);
                        shared = depth + 1;
                    }
                    ++depth;
                }
                if (keep) chain.resize(depth);
                if (filter) filter->built(depth);
                break;
            }
            case RegStatement::Kind::Value:
                if (!cur) {
                    buildError = "line " + std::to_string(s.line) + ": a value outside a key";
                    return;
                }
                if (keep) cur->setValue(s.name, s.type, std::move(s.data));
                break;
            case RegStatement::Kind::Owner:
                if (cur && keep) cur->security.owner = s.owner;
                break;
            case RegStatement::Kind::Grant:
                if (cur && keep) cur->security.grants.push_back(s.grant);
                break;
            default: buildError = "line " + std::to_string(s.line) + ": a deletion in a hive file";
            }
        },
        filter ? &*filter : nullptr);
    HiveReadResult r;
    if (o.result.status != ERROR_SUCCESS) {
        // A sealed file that fails on its last line and has no end line was cut inside that line.
        if (!o.sealed || o.ended || !o.failedOnLastLine) return corrupt(o.result.message);
        r.damage = "line " + std::to_string(o.failedLine) + ": the file is cut short";
    } else if (o.sealed && !o.ended) {
        r.damage = o.damage.empty() ? "the file is cut short (no end line)" : o.damage;
    } else {
        r.damage = o.damage;
    }
    // The writer always puts the root's key line: a text without one lost it.
    if (!anyKey && r.damage.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos)
        r.damage = "the file holds no key (cut short)";
    if (buildError) return corrupt(*buildError);
    root = std::move(tree);
    return r;
}

}   // namespace plat::reg
