// TextConvLib stand-in: tables of code pages read from TextConvTables/ beside the library, and the
// conversion of UTF-16 text into printer bytes with ESC t switches between the pages.
#include "outside/TextConvLib/TextConvLib.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#define TVUC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Page {
    int number = -1;   // ESC t n; -1 when no ESC t selects it
    std::unordered_map<char16_t, std::string> bytes;
};

struct Conversion {
    std::vector<Page> pages;
    std::u16string input;
    std::int32_t encodeType = 0;
};

constexpr std::size_t kMaxHandles = 64;
std::mutex g_lock;
std::array<std::unique_ptr<Conversion>, kMaxHandles> g_handles;

std::string tableFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&tableFolder), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/TextConvTables/";
}

std::string narrowName(const char16_t* name)
{
    std::string out;
    for (; *name; ++name) {
        if (*name >= 0x80) return {};   // only plain ASCII names
        out += static_cast<char>(*name);
    }
    return out;
}

bool plainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool readTable(const std::string& path, std::vector<Page>& pages)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("page ", 0) == 0) {
            Page p;
            const size_t blank = line.rfind(' ');
            p.number = std::atoi(line.c_str() + blank + 1);
            pages.push_back(std::move(p));
            continue;
        }
        if (pages.empty()) return false;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || (line.size() - tab - 1) % 2 != 0) return false;
        const auto c = static_cast<char16_t>(std::strtoul(line.substr(0, tab).c_str(), nullptr, 16));
        std::string bytes;
        for (size_t i = tab + 1; i + 1 < line.size(); i += 2)
            bytes += static_cast<char>(std::strtoul(line.substr(i, 2).c_str(), nullptr, 16));
        pages.back().bytes.emplace(c, std::move(bytes));
    }
    return !pages.empty();
}

// The table a name opens: its own file, else the one its suffix names.
std::string tablePath(const std::string& name)
{
    static const char* const kSuffixes[] = {"jpn", "sc", "tc", "sa", "ank"};
    if (!plainFileName(name)) return {};
    const std::string folder = tableFolder();
    if (std::ifstream(folder + name).good()) return folder + name;
    for (const char* s : kSuffixes)
        if (endsWith(name, std::string("_") + s + ".txt")) return folder + s + ".txt";
    return {};
}

Conversion* find(std::int16_t handle)
{
    if (handle <= 0 || static_cast<std::size_t>(handle) > kMaxHandles) return nullptr;
    return g_handles[static_cast<std::size_t>(handle) - 1].get();
}

std::string convert(const Conversion& c)
{
    std::string out;
    int first = -1;
    for (const Page& p : c.pages)
        if (p.number >= 0) {
            first = p.number;
            break;
        }
    int selected = -1;   // none selected yet
    bool switched = false;
    for (size_t i = 0; i < c.input.size(); ++i) {
        const char16_t u = c.input[i];
        if (u < 0x80) {
            out += static_cast<char>(u);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < c.input.size() && c.input[i + 1] >= 0xDC00 &&
            c.input[i + 1] <= 0xDFFF)
            ++i;   // a character beyond the 16-bit range is in no page
        const Page* page = nullptr;
        const std::string* bytes = nullptr;
        for (const Page& p : c.pages) {
            auto it = p.bytes.find(u);
            if (it != p.bytes.end()) {
                page = &p;
                bytes = &it->second;
                break;
            }
        }
        if (!page) {
            out += '?';
            continue;
        }
        if (page->number >= 0 && page->number != selected) {
            out += "\x1b\x74";
            out += static_cast<char>(page->number);
            selected = page->number;
            switched = true;
        }
        out += *bytes;
    }
    if (switched && first >= 0 && selected != first) {
        out += "\x1b\x74";
        out += static_cast<char>(first);
    }
    return out;
}

}   // namespace

TVUC_EXPORT std::int16_t TvucOpenHandleW(const char16_t* tableName, const char16_t* typeName)
{
    if (!tableName || !typeName) return -1;
    const std::string path = tablePath(narrowName(tableName));
    if (path.empty()) return -1;
    auto c = std::make_unique<Conversion>();
    if (!readTable(path, c->pages)) return -2;
    std::lock_guard guard(g_lock);
    for (std::size_t i = 0; i < kMaxHandles; ++i)
        if (!g_handles[i]) {
            g_handles[i] = std::move(c);
            return static_cast<std::int16_t>(i + 1);
        }
    return -3;
}

TVUC_EXPORT std::int16_t TvucCloseHandle(std::int16_t handle)
{
    std::lock_guard guard(g_lock);
    if (!find(handle)) return -1;
    g_handles[static_cast<std::size_t>(handle) - 1].reset();
    return 0;
}

TVUC_EXPORT std::int16_t TvucSetEncodeType(std::int16_t handle, std::int32_t encodeType)
{
    std::lock_guard guard(g_lock);
    Conversion* c = find(handle);
    if (!c || encodeType != 2) return -1;
    c->encodeType = encodeType;
    return 0;
}

TVUC_EXPORT std::int16_t TvucSetData(std::int16_t handle, const char16_t* text, std::uint32_t byteLength)
{
    std::lock_guard guard(g_lock);
    Conversion* c = find(handle);
    if (!c || c->encodeType != 2 || (byteLength % 2) != 0 || (!text && byteLength)) return -1;
    c->input.assign(text ? text : u"", byteLength / 2);
    return 0;
}

TVUC_EXPORT std::int16_t TvucGetOutputData(std::int16_t handle, std::uint8_t* buffer, std::uint32_t* size)
{
    std::lock_guard guard(g_lock);
    Conversion* c = find(handle);
    if (!c || !size) return -1;
    const std::string out = convert(*c);
    if (!buffer) {
        *size = static_cast<std::uint32_t>(out.size());
        return 0;
    }
    if (*size < out.size()) return -4;
    std::memcpy(buffer, out.data(), out.size());
    *size = static_cast<std::uint32_t>(out.size());
    return 0;
}
