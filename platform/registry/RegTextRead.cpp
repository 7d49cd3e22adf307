// Reading .reg texts: statements for an import, trees for a hive file.
#include "platform/registry/RegText.h"

#include "platform/base/Strings.h"

#include <cstdlib>
#include <deque>
#include <optional>
#include <utility>

namespace plat::reg {

const char kRegTextHeader[] = "Windows Registry Editor Version 5.00";
const char kHiveSealLine[] = ";@sealed";
const char kHiveEndLine[] = ";@end";

namespace {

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

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text at the start of s (after the opening quote is checked); s is left after the closing
// quote. Escapes: \\ and \".
bool takeQuoted(std::string_view& s, std::string* out)
{
    if (s.empty() || s.front() != '"') return false;
    s.remove_prefix(1);
    out->clear();
    while (!s.empty()) {
        char c = s.front();
        s.remove_prefix(1);
        if (c == '"') return true;
        if (c == '\\' && !s.empty() && (s.front() == '\\' || s.front() == '"')) {
            out->push_back(s.front());
            s.remove_prefix(1);
            continue;
        }
        out->push_back(c);
    }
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

std::vector<BYTE> stringData(std::string_view utf8)
{
    std::u16string w = toUtf16(utf8);
    std::vector<BYTE> data;
    data.reserve((w.size() + 1) * 2);
    for (char16_t c : w) {
        data.push_back(static_cast<BYTE>(c & 0xFF));
        data.push_back(static_cast<BYTE>(c >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return data;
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
};

// Physical lines, trimmed, with hex lists continued by a trailing backslash joined to one line.
// Lines point into text, joined ones into joined (a deque keeps them in place).
std::vector<Line> logicalLines(std::string_view text, std::deque<std::string>* joined)
{
    std::vector<Line> lines;
    size_t pos = 0;
    int number = 0;
    std::string pending;
    bool pendingOpen = false;
    int pendingLine = 0;
    auto endsContinued = [](std::string_view t) {
        return !t.empty() && t.back() == '\\' && t.front() != '[' && t.front() != ';';
    };
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view t =
            trimView(text.substr(pos, (nl == std::string_view::npos ? text.size() : nl) - pos));
        ++number;
        if (pendingOpen) {
            pending += t;
        } else if (endsContinued(t)) {
            pending.assign(t);
            pendingOpen = true;
            pendingLine = number;
        } else {
            lines.push_back(Line{number, t});
        }
        if (pendingOpen) {
            if (endsContinued(pending)) {
                pending.pop_back();
                pendingOpen = !pending.empty();   // a lone backslash joins nothing
            } else {
                joined->push_back(std::move(pending));
                lines.push_back(Line{pendingLine, joined->back()});
                pending.clear();
                pendingOpen = false;
            }
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    if (pendingOpen && !pending.empty()) {
        joined->push_back(std::move(pending));
        lines.push_back(Line{pendingLine, joined->back()});
    }
    return lines;
}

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
RegTextResult parseValueData(std::string_view s, int lineNo, RegStatement* st, bool* whole)
{
    *whole = true;
    if (!s.empty() && s.front() == '"') {
        std::string value;
        if (!takeQuoted(s, &value)) return fault(lineNo, "string value without closing quote");
        if (!trimView(s).empty()) return fault(lineNo, "text after the closing quote");
        st->type = REG_SZ;
        st->data = stringData(value);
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

RegTextResult parseValueLine(std::string_view s, int lineNo, RegStatement* st, bool* whole)
{
    *whole = true;
    std::string name;
    if (s.front() == '@') {
        s.remove_prefix(1);
    } else if (!takeQuoted(s, &name)) {
        return fault(lineNo, "value name without closing quote");
    }
    if (name.find('\0') != std::string::npos) return fault(lineNo, "a NUL character in the value name");
    st->name = toUtf16(name);
    s = trimView(s);
    if (s.empty() || s.front() != '=') return fault(lineNo, "expected '=' after the value name");
    s = trimView(s.substr(1));
    if (s == "-") {
        st->kind = RegStatement::Kind::DeleteValue;
        return {};
    }
    st->kind = RegStatement::Kind::Value;
    return parseValueData(s, lineNo, st, whole);
}

RegTextResult parseKeyLine(std::string_view line, int lineNo, RegStatement* st)
{
    if (line.back() != ']') return fault(lineNo, "key line without closing ']'");
    std::string_view inner(line.data() + 1, line.size() - 2);
    st->kind = RegStatement::Kind::Key;
    if (!inner.empty() && inner.front() == '-') {
        st->kind = RegStatement::Kind::DeleteKey;
        inner.remove_prefix(1);
    }
    if (inner.empty()) return fault(lineNo, "empty key name");
    if (inner.find('\0') != std::string_view::npos) return fault(lineNo, "a NUL character in the key name");
    if (levelsBelowRoot(inner) > kMaxKeyDepth)
        return fault(lineNo, "the key is deeper than " + std::to_string(kMaxKeyDepth) + " levels");
    st->path = toUtf16(inner);
    return {};
}

// The statements of a text. HiveFile: a key deeper than the limit is skipped with its lines and
// noted as damage; a last value line that is not whole is left out and noted.
ParseOutcome parseStatements(std::string_view raw, RegTextSource source, std::vector<RegStatement>* out)
{
    const bool hive = source == RegTextSource::HiveFile;
    ParseOutcome o;
    out->clear();
    std::string decoded;
    std::deque<std::string> joined;
    const std::string_view text = decodeText(raw, source, &decoded, &o.result);
    if (o.result.status != ERROR_SUCCESS) return o;
    const std::vector<Line> lines = logicalLines(text, &joined);
    out->reserve(lines.size());
    size_t last = lines.size();
    for (size_t i = lines.size(); i-- > 0;)
        if (!lines[i].text.empty()) {
            last = i;
            break;
        }
    auto failAt = [&](size_t i, RegTextResult r) {
        o.result = std::move(r);
        o.failedLine = lines[i].number;
        o.failedOnLastLine = i == last;
        return o;
    };
    bool sawHeader = false, inKey = false, skipping = false;
    std::optional<int> cutValueLine;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [lineNo, line] = lines[i];
        if (line.empty()) continue;
        if (!sawHeader) {
            if (line != kRegTextHeader && line != "REGEDIT4")
                return failAt(
                    i, fault(lineNo, "not a registry text (the first line must be the format header)"));
            sawHeader = true;
            continue;
        }
        if (o.ended) {
            o.damage = "line " + std::to_string(lineNo) + ": text after the end line";
            break;
        }
        RegStatement st;
        st.line = lineNo;
        if (line.front() == ';') {
            if (hive && line == kHiveSealLine && out->empty() && !inKey) {
                o.sealed = true;
            } else if (hive && line == kHiveEndLine) {
                o.ended = true;
            } else if (hive && !skipping && parseRightsLine(line, &st)) {
                if (!inKey) return failAt(i, fault(lineNo, "rights line before the first key"));
                out->push_back(std::move(st));
            }
            continue;
        }
        if (line.front() == '[') {
            RegTextResult r = parseKeyLine(line, lineNo, &st);
            skipping = hive && r.status != ERROR_SUCCESS && line.back() == ']' &&
                levelsBelowRoot(std::string_view(line).substr(1, line.size() - 2)) > kMaxKeyDepth;
            if (skipping) {
                if (o.damage.empty()) o.damage = r.message;
                inKey = true;
                continue;
            }
            if (r.status != ERROR_SUCCESS) return failAt(i, std::move(r));
            inKey = st.kind == RegStatement::Kind::Key;
            out->push_back(std::move(st));
            continue;
        }
        if (line.front() != '"' && line.front() != '@')
            return failAt(i, fault(lineNo, "expected a key line '[...]' or a value line"));
        if (!inKey) return failAt(i, fault(lineNo, "value outside a key"));
        bool whole = true;
        if (RegTextResult r = parseValueLine(line, lineNo, &st, &whole); r.status != ERROR_SUCCESS)
            return failAt(i, std::move(r));
        if (!hive && st.kind == RegStatement::Kind::Value) {
            const std::string name = st.name.empty() ? std::string("@") : "'" + toUtf8(st.name) + "'";
            if (st.type == REG_SZ && hasInnerNul(st.data))
                return failAt(i, fault(lineNo, "a NUL character in the string value " + name));
            if (st.data.size() > kMaxValueBytes)
                return failAt(i,
                              fault(lineNo,
                                    "the value " + name + " holds " + std::to_string(st.data.size()) +
                                        " bytes, more than " + std::to_string(kMaxValueBytes >> 20) +
                                        " MiB"));
        }
        if (skipping) continue;
        if (hive && !whole && i == last)
            cutValueLine = lineNo;
        else
            out->push_back(std::move(st));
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

}   // namespace

RegTextResult parseRegText(std::string_view text, RegTextSource source, std::vector<RegStatement>* out)
{
    return parseStatements(text, source, out).result;
}

HiveReadResult buildTree(std::string_view text, RegNode& root)
{
    std::vector<RegStatement> sts;
    ParseOutcome o = parseStatements(text, RegTextSource::HiveFile, &sts);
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
    bool anyKey = false;
    for (const auto& s : sts) anyKey = anyKey || s.kind == RegStatement::Kind::Key;
    if (!anyKey && r.damage.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos)
        r.damage = "the file holds no key (cut short)";
    RegNode tree;
    tree.name = root.name;
    RegNode* cur = nullptr;
    for (auto& s : sts) {
        switch (s.kind) {
        case RegStatement::Kind::Key: {
            auto parts = splitPath(s.path);
            if (parts.empty() || !sameName(parts[0], root.name))
                return corrupt("line " + std::to_string(s.line) + ": a key outside the hive");
            cur = &tree;
            for (size_t i = 1; i < parts.size(); ++i) cur = cur->childOrCreate(parts[i], nullptr);
            break;
        }
        case RegStatement::Kind::Value:
            if (!cur) return corrupt("line " + std::to_string(s.line) + ": a value outside a key");
            cur->setValue(s.name, s.type, std::move(s.data));
            break;
        case RegStatement::Kind::Owner:
            if (cur) cur->security.owner = s.owner;
            break;
        case RegStatement::Kind::Grant:
            if (cur) cur->security.grants.push_back(s.grant);
            break;
        default: return corrupt("line " + std::to_string(s.line) + ": a deletion in a hive file");
        }
    }
    root = std::move(tree);
    return r;
}

}   // namespace plat::reg
