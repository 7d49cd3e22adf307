#include "codepagemap/CodeTable.h"

#include "codepagemap/CodePageMapper.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace codepagemap {

namespace {

// The reader's buffer: at most 255 characters and the terminator per chunk of a line.
constexpr int kLineBuffer = 256;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

unsigned hexValue(char c)
{
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return static_cast<unsigned>(c - 'a' + 10);
}

// "0x" and hex digits; the prefix is not checked. More than eight digits shift the leading ones out.
std::optional<std::uint32_t> parseField(std::string_view f)
{
    if (f.size() <= 2) return 0u;
    std::uint32_t v = 0;
    for (char c : f.substr(2)) {
        if (!isHex(c)) return std::nullopt;
        v = (v << 4) | hexValue(c);
    }
    return v;
}

}   // namespace

std::optional<ByteMap::Entry> ByteMap::parseLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') return std::nullopt;
    // Runs of tabs separate fields; empty fields do not count.
    std::string_view fields[2];
    int n = 0;
    size_t i = 0;
    while (n < 2 && i < line.size()) {
        while (i < line.size() && line[i] == '\t') ++i;
        if (i == line.size()) break;
        size_t end = line.find('\t', i);
        if (end == std::string_view::npos) end = line.size();
        fields[n++] = line.substr(i, end - i);
        i = end;
    }
    if (n < 2) return std::nullopt;
    auto byte = parseField(fields[0]);
    auto value = parseField(fields[1]);
    if (!byte || !value) return std::nullopt;
    return Entry{static_cast<std::uint8_t>(*byte & 0xFF), *value};
}

std::int32_t ByteMap::load(const char* path)
{
    if (!path) return QVCUC_ERR_PARAM;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path, "rb"), std::fclose);
    if (!f) return QVCUC_ERR_OPEN;
    char buf[kLineBuffer];
    while (std::fgets(buf, sizeof buf, f.get())) {
        if (auto e = parseLine(buf)) m_map.emplace(e->byte, e->value);
    }
    return QVCUC_SUCCESS;
}

std::int32_t ByteMap::lookUp(std::uint8_t byte, std::uint32_t* value) const
{
    auto it = m_map.find(byte);
    if (it == m_map.end()) return QVCUC_ERR_NOTFOUND;
    if (value) *value = it->second;
    return QVCUC_SUCCESS;
}

}   // namespace codepagemap
