#include "platform/registry/RegTree.h"

#include "platform/base/Strings.h"

#include <cstdio>

namespace plat::reg {

namespace {

char16_t foldChar(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    // Latin-1 lower-case letters, except the division sign and y-diaeresis (no upper form here).
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 32);
    return c;
}

} // namespace

std::u16string foldName(std::u16string_view name)
{
    std::u16string out(name);
    for (auto& c : out)
        c = foldChar(c);
    return out;
}

bool sameName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i]))
            return false;
    return true;
}

RegNode* RegNode::child(std::u16string_view n) const
{
    auto it = children.find(foldName(n));
    return it == children.end() ? nullptr : it->second.get();
}

RegNode* RegNode::childOrCreate(std::u16string_view n, bool* created)
{
    auto key = foldName(n);
    auto it = children.find(key);
    if (it != children.end()) {
        if (created)
            *created = false;
        return it->second.get();
    }
    auto node = std::make_unique<RegNode>();
    node->name = std::u16string(n);
    RegNode* raw = node.get();
    children.emplace(std::move(key), std::move(node));
    if (created)
        *created = true;
    return raw;
}

bool RegNode::removeChild(std::u16string_view n)
{
    return children.erase(foldName(n)) > 0;
}

RegValue* RegNode::value(std::u16string_view n)
{
    for (auto& v : values)
        if (sameName(v.name, n))
            return &v;
    return nullptr;
}

void RegNode::setValue(std::u16string_view n, DWORD type, std::vector<BYTE> data)
{
    if (RegValue* v = value(n)) {
        v->type = type;
        v->data = std::move(data);
        return;
    }
    values.push_back(RegValue{std::u16string(n), type, std::move(data)});
}

bool RegNode::removeValue(std::u16string_view n)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (sameName(it->name, n)) {
            values.erase(it);
            return true;
        }
    }
    return false;
}

RegNode* RegNode::find(const std::vector<std::u16string>& path, size_t count) const
{
    const RegNode* n = this;
    for (size_t i = 0; i < count && n; ++i)
        n = n->child(path[i]);
    return const_cast<RegNode*>(n);
}

// ---- reading the text ----

namespace {

std::string decodeText(std::string_view text)
{
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
        std::u16string wide;
        wide.reserve(text.size() / 2);
        for (size_t i = 2; i + 1 < text.size(); i += 2)
            wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                                 (static_cast<unsigned char>(text[i + 1]) << 8)));
        return toUtf8(wide);
    }
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return std::string(text);
}

std::string_view trimView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A quoted text at the start of s (after the opening quote is checked); s is left after the closing
// quote. Escapes: \\ and \".
bool takeQuoted(std::string_view& s, std::string* out)
{
    if (s.empty() || s.front() != '"')
        return false;
    s.remove_prefix(1);
    out->clear();
    while (!s.empty()) {
        char c = s.front();
        s.remove_prefix(1);
        if (c == '"')
            return true;
        if (c == '\\' && !s.empty() && (s.front() == '\\' || s.front() == '"')) {
            out->push_back(s.front());
            s.remove_prefix(1);
            continue;
        }
        out->push_back(c);
    }
    return false;
}

bool parseHexList(std::string_view s, std::vector<BYTE>* out)
{
    out->clear();
    s = trimView(s);
    if (s.empty())
        return true;
    while (true) {
        size_t comma = s.find(',');
        std::string_view part = trimView(s.substr(0, comma));
        if (part.size() < 1 || part.size() > 2)
            return false;
        int v = 0;
        for (char c : part) {
            int d = hexDigit(c);
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        out->push_back(static_cast<BYTE>(v));
        if (comma == std::string_view::npos)
            return true;
        s.remove_prefix(comma + 1);
        if (trimView(s).empty())
            return true;   // a trailing comma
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

bool parseRightsLine(std::string_view line, RegStatement* st)
{
    if (line.substr(0, 8) == ";@owner=") {
        st->kind = RegStatement::Kind::Owner;
        st->owner = std::string(trimView(line.substr(8)));
        return true;
    }
    if (line.substr(0, 8) != ";@grant=")
        return false;
    std::string_view rest = trimView(line.substr(8));
    size_t first = rest.find(':');
    size_t last = rest.rfind(':');
    if (first == std::string_view::npos || last == first)
        return false;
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
    if (st->grant.name.empty() || end == rights.c_str() || *end != 0)
        return false;
    st->kind = RegStatement::Kind::Grant;
    return true;
}

bool fail(std::string* error, int line, const char* what)
{
    if (error)
        *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

} // namespace

const char kRegTextHeader[] = "Windows Registry Editor Version 5.00";

bool parseRegText(std::string_view raw, bool withRights, std::vector<RegStatement>* out, std::string* error)
{
    std::string text = decodeText(raw);
    out->clear();

    // Split into physical lines, then join hex lists continued with a trailing backslash.
    std::vector<std::pair<int, std::string>> lines;
    {
        size_t pos = 0;
        int number = 0;
        std::string pending;
        int pendingLine = 0;
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            std::string_view phys(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
            ++number;
            std::string_view t = trimView(phys);
            if (!pending.empty()) {
                pending += std::string(t);
            } else {
                pending = std::string(t);
                pendingLine = number;
            }
            bool continued = !pending.empty() && pending.back() == '\\' && pending.front() != '[' &&
                             pending.front() != ';';
            if (continued) {
                pending.pop_back();
            } else {
                lines.emplace_back(pendingLine, std::move(pending));
                pending.clear();
            }
            if (nl == std::string::npos)
                break;
            pos = nl + 1;
        }
        if (!pending.empty())
            lines.emplace_back(pendingLine, std::move(pending));
    }

    bool sawHeader = false;
    bool inKey = false;
    for (auto& [lineNo, line] : lines) {
        if (line.empty())
            continue;
        if (!sawHeader) {
            if (line != kRegTextHeader && line != "REGEDIT4")
                return fail(error, lineNo, "not a registry text (the first line must be the format header)");
            sawHeader = true;
            continue;
        }
        RegStatement st;
        st.line = lineNo;
        if (line.front() == ';') {
            if (withRights && parseRightsLine(line, &st)) {
                if (!inKey)
                    return fail(error, lineNo, "rights line before the first key");
                out->push_back(std::move(st));
            }
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']')
                return fail(error, lineNo, "key line without closing ']'");
            std::string_view inner(line.data() + 1, line.size() - 2);
            st.kind = RegStatement::Kind::Key;
            if (!inner.empty() && inner.front() == '-') {
                st.kind = RegStatement::Kind::DeleteKey;
                inner.remove_prefix(1);
            }
            if (inner.empty())
                return fail(error, lineNo, "empty key name");
            st.path = toUtf16(inner);
            inKey = st.kind == RegStatement::Kind::Key;
            if (st.kind == RegStatement::Kind::DeleteKey)
                inKey = false;
            out->push_back(std::move(st));
            continue;
        }
        if (line.front() != '"' && line.front() != '@')
            return fail(error, lineNo, "expected a key line '[...]' or a value line");
        if (!inKey)
            return fail(error, lineNo, "value outside a key");
        std::string_view s = line;
        std::string name;
        if (s.front() == '@') {
            s.remove_prefix(1);
        } else if (!takeQuoted(s, &name)) {
            return fail(error, lineNo, "value name without closing quote");
        }
        st.name = toUtf16(name);
        s = trimView(s);
        if (s.empty() || s.front() != '=')
            return fail(error, lineNo, "expected '=' after the value name");
        s = trimView(s.substr(1));
        if (s == "-") {
            st.kind = RegStatement::Kind::DeleteValue;
            out->push_back(std::move(st));
            continue;
        }
        st.kind = RegStatement::Kind::Value;
        if (!s.empty() && s.front() == '"') {
            std::string value;
            if (!takeQuoted(s, &value))
                return fail(error, lineNo, "string value without closing quote");
            if (!trimView(s).empty())
                return fail(error, lineNo, "text after the closing quote");
            st.type = REG_SZ;
            st.data = stringData(value);
        } else if (s.substr(0, 6) == "dword:") {
            std::string_view digits = trimView(s.substr(6));
            if (digits.empty() || digits.size() > 8)
                return fail(error, lineNo, "dword needs 1 to 8 hex digits");
            DWORD v = 0;
            for (char c : digits) {
                int d = hexDigit(c);
                if (d < 0)
                    return fail(error, lineNo, "bad hex digit in dword");
                v = v * 16 + static_cast<DWORD>(d);
            }
            st.type = REG_DWORD;
            st.data = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                       static_cast<BYTE>(v >> 24)};
        } else if (s.substr(0, 3) == "hex") {
            s.remove_prefix(3);
            st.type = REG_BINARY;
            if (!s.empty() && s.front() == '(') {
                size_t close = s.find(')');
                if (close == std::string_view::npos || close == 1 || close > 9)
                    return fail(error, lineNo, "bad type in hex(...)");
                DWORD t = 0;
                for (char c : s.substr(1, close - 1)) {
                    int d = hexDigit(c);
                    if (d < 0)
                        return fail(error, lineNo, "bad type in hex(...)");
                    t = t * 16 + static_cast<DWORD>(d);
                }
                st.type = t;
                s.remove_prefix(close + 1);
            }
            if (s.empty() || s.front() != ':')
                return fail(error, lineNo, "expected ':' after hex");
            if (!parseHexList(s.substr(1), &st.data))
                return fail(error, lineNo, "bad byte list (expected hex pairs separated by commas)");
        } else {
            return fail(error, lineNo, "unknown value data (expected \"text\", dword:, hex: or -)");
        }
        out->push_back(std::move(st));
    }
    if (!sawHeader && !lines.empty()) {
        for (auto& l : lines)
            if (!l.second.empty())
                return fail(error, l.first, "not a registry text");
    }
    return true;
}

// ---- writing the text ----

namespace {

void appendEscaped(std::string& out, std::u16string_view s)
{
    for (char c : toUtf8(s)) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
}

// A REG_SZ that reads back identically from the quoted form: whole UTF-16, one terminator at the end,
// no line breaks or other controls but tab, no lone surrogates.
bool isPlainString(const std::vector<BYTE>& d, std::u16string* text)
{
    if (d.size() < 2 || d.size() % 2 != 0)
        return false;
    size_t n = d.size() / 2;
    std::u16string w(n, u'\0');
    for (size_t i = 0; i < n; ++i)
        w[i] = static_cast<char16_t>(d[2 * i] | (d[2 * i + 1] << 8));
    if (w.back() != 0)
        return false;
    w.pop_back();
    for (size_t i = 0; i < w.size(); ++i) {
        char16_t c = w[i];
        if (c < 0x20 && c != u'\t')
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= w.size() || w[i + 1] < 0xDC00 || w[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    *text = std::move(w);
    return true;
}

} // namespace

void writeKeyLine(std::string& out, std::u16string_view fullPath)
{
    out += "\n[";
    out += toUtf8(fullPath);
    out += "]\n";
}

void writeValueLine(std::string& out, const RegValue& v)
{
    size_t start = out.size();
    if (v.name.empty()) {
        out += "@";
    } else {
        out += "\"";
        appendEscaped(out, v.name);
        out += "\"";
    }
    out += "=";
    std::u16string text;
    if (v.type == REG_SZ && isPlainString(v.data, &text)) {
        out += "\"";
        appendEscaped(out, text);
        out += "\"\n";
        return;
    }
    if (v.type == REG_DWORD && v.data.size() == 4) {
        char buf[16];
        DWORD x = static_cast<DWORD>(v.data[0]) | (static_cast<DWORD>(v.data[1]) << 8) |
                  (static_cast<DWORD>(v.data[2]) << 16) | (static_cast<DWORD>(v.data[3]) << 24);
        std::snprintf(buf, sizeof buf, "dword:%08x", x);
        out += buf;
        out += "\n";
        return;
    }
    char buf[24];
    if (v.type == REG_BINARY)
        out += "hex:";
    else {
        std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
        out += buf;
    }
    size_t column = out.size() - start;
    for (size_t i = 0; i < v.data.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", v.data[i]);
        out += buf;
        column += 2;
        if (i + 1 < v.data.size()) {
            out += ",";
            ++column;
            if (column > 76) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
    out += "\n";
}

void writeRightsLines(std::string& out, const RegKeySecurity& s)
{
    if (!s.owner.empty())
        out += ";@owner=" + s.owner + "\n";
    for (const auto& g : s.grants) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%x", g.rights);
        out += ";@grant=";
        out += g.kind == RegPrincipal::Group ? "group:" : "user:";
        out += g.name + ":" + buf + "\n";
    }
}

void writeTree(std::string& out, const RegNode& node, std::u16string_view fullPath, bool withRights)
{
    writeKeyLine(out, fullPath);
    if (withRights)
        writeRightsLines(out, node.security);
    for (const auto& v : node.values)
        writeValueLine(out, v);
    for (const auto& [folded, child] : node.children) {
        std::u16string sub(fullPath);
        sub += u'\\';
        sub += child->name;
        writeTree(out, *child, sub, withRights);
    }
}

} // namespace plat::reg
