/*
 * Turns the bytes of a language file into UTF-16 sections and keeps parsed files in a process-wide
 * cache. load resolves the path, compares the file's time and size with the cached ones, and on a
 * mismatch reads the file and runs it through parse. Every access to the cache holds g_cacheLock.
 * Results are shared const objects, so an entry dropped from the cache lives on while a caller
 * holds it.
 */
#include "pagekit/LangFile.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <sys/stat.h>

#include <mutex>

namespace {

// Pairs bytes into UTF-16 units: 41 00 gives 0x0041 in little-endian order. An odd last byte is
// dropped.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto a = static_cast<unsigned char>(bytes[i]);
        auto b = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return out;
}

std::u16string decodeText(std::string_view bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return decodeUtf16(bytes.substr(2), false);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
        static_cast<unsigned char>(bytes[1]) == 0xFF)
        return decodeUtf16(bytes.substr(2), true);
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return plat::toUtf16(bytes);
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trimBlanks(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

struct CacheEntry {
    std::int64_t mtimeNs = 0;
    std::int64_t size = 0;
    std::shared_ptr<const CLangFile> file;
};

std::mutex g_cacheLock;
std::map<std::string, CacheEntry> g_cache;
constexpr size_t kMaxCachedFiles = 16;

}   // namespace

CLangFile CLangFile::parse(std::string_view bytes)
{
    CLangFile file;
    const std::u16string text = decodeText(bytes);
    std::vector<std::u16string>* current = nullptr;
    std::vector<std::u16string> discarded;   // lines of a repeated section

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of(u"\r\n", pos);
        if (end == std::u16string::npos) end = text.size();
        std::u16string_view line = trimBlanks(std::u16string_view(text).substr(pos, end - pos));
        pos = end;
        // CR, LF and CR LF each end one line.
        if (pos < text.size() && text[pos] == u'\r') ++pos;
        if (pos < text.size() && text[pos] == u'\n') ++pos;

        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            size_t close = line.find(u']');
            // Takes the characters between the brackets: in "[AB]" the closing one is at 3, so 2
            // are kept. Without a closing bracket the name runs to the end of the line.
            std::u16string name = plat::toUpper(
                trimBlanks(line.substr(1, close == std::u16string_view::npos ? line.npos : close - 1)));
            auto [it, inserted] = file.m_sections.try_emplace(std::move(name));
            if (inserted) {
                // The pointer stays valid while more sections are added, because std::map does not
                // move its elements.
                current = &it->second;
            } else {
                discarded.clear();
                current = &discarded;
            }
            continue;
        }
        if (!current) continue;
        size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos) {
            current->emplace_back(line);
        } else {
            // Only the first equals sign splits: "K_1 = a = b" is stored as "K_1=a = b".
            std::u16string entry(trimBlanks(line.substr(0, eq)));
            entry += u'=';
            entry += trimBlanks(line.substr(eq + 1));
            current->push_back(std::move(entry));
        }
    }
    return file;
}

std::shared_ptr<const CLangFile> CLangFile::load(const std::string& path)
{
    auto resolved = plat::resolveNoCase(path);
    if (!resolved) return nullptr;
    struct stat st {};
    if (::stat(resolved->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize) return nullptr;
    const std::int64_t mtimeNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;

    // The lock is held through reading and parsing, so two threads asking for the same new file do
    // not both parse it.
    std::lock_guard lock(g_cacheLock);
    if (auto it = g_cache.find(*resolved); it != g_cache.end()) {
        if (it->second.mtimeNs == mtimeNs && it->second.size == st.st_size) return it->second.file;
        g_cache.erase(it);
    }
    auto bytes = plat::readFile(*resolved);
    // The size is checked again because the file can grow between stat and the read.
    if (!bytes || bytes->size() > kMaxFileSize) return nullptr;
    auto file = std::make_shared<const CLangFile>(parse(*bytes));
    // Makes room by dropping the first entry in path order, whatever its age.
    if (g_cache.size() >= kMaxCachedFiles) g_cache.erase(g_cache.begin());
    g_cache[*resolved] = CacheEntry{mtimeNs, st.st_size, file};
    return file;
}

void CLangFile::clearCache()
{
    std::lock_guard lock(g_cacheLock);
    g_cache.clear();
}

const std::vector<std::u16string>* CLangFile::section(std::u16string_view name) const
{
    // parse stores names in upper case, so the lookup must convert too. The returned pointer lives
    // no longer than this object.
    auto it = m_sections.find(plat::toUpper(name));
    return it == m_sections.end() ? nullptr : &it->second;
}
