// Writing .reg texts and hive files.
#include "platform/registry/RegText.h"

#include "platform/base/Strings.h"

#include <cstdio>

namespace plat::reg {

namespace {

void appendEscaped(std::string& out, std::u16string_view s)
{
    for (char c : toUtf8(s)) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
}

// A REG_SZ that reads back identically from the quoted form: whole UTF-16, one terminator at the end,
// no line breaks or other controls but tab, no lone surrogates.
bool isPlainString(const std::vector<BYTE>& d, std::u16string* text)
{
    if (d.size() < 2 || d.size() % 2 != 0) return false;
    size_t n = d.size() / 2;
    std::u16string w(n, u'\0');
    for (size_t i = 0; i < n; ++i) w[i] = static_cast<char16_t>(d[2 * i] | (d[2 * i + 1] << 8));
    if (w.back() != 0) return false;
    w.pop_back();
    for (size_t i = 0; i < w.size(); ++i) {
        char16_t c = w[i];
        if (c < 0x20 && c != u'\t') return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= w.size() || w[i + 1] < 0xDC00 || w[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    *text = std::move(w);
    return true;
}

}   // namespace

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
    if (!s.owner.empty()) out += ";@owner=" + s.owner + "\n";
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
    if (withRights) writeRightsLines(out, node.security);
    for (const auto& v : node.values) writeValueLine(out, v);
    for (const auto& [folded, child] : node.children) {
        std::u16string sub(fullPath);
        sub += u'\\';
        sub += child->name;
        writeTree(out, *child, sub, withRights);
    }
}

std::string hiveText(const RegNode& root)
{
    std::string text = kRegTextHeader;
    text += "\n";
    text += kHiveSealLine;
    text += "\n";
    writeTree(text, root, root.name, true);
    text += "\n";
    text += kHiveEndLine;
    text += "\n";
    return text;
}

}   // namespace plat::reg
