// File form: one line per value, "n <name> <value>" for a number (value: its four bytes) or
// "t <name> <value>" for a byte string; name (UTF-8) and value in hexadecimal.
#include "outside/IoCoreCommon/ValueStore.h"

#include "outside/IoCoreCommon/ClaimLock.h"

#include "platform/base/FileStamp.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace iocore {

namespace {

struct Entry {
    bool text = false;
    std::string bytes;
};
using Values = std::map<std::string, Entry>;

std::string hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> unhex(const std::string& s)
{
    if (s.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < s.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

Values parse(const std::string& file)
{
    Values values;
    std::istringstream in(file);
    // Line by line: an empty byte string is a line that ends after its name's space.
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second == std::string::npos) continue;
        const std::string kind = line.substr(0, first);
        auto n = unhex(line.substr(first + 1, second - first - 1));
        auto v = unhex(line.substr(second + 1));
        if (!n || !v || (kind != "n" && kind != "t") || (kind == "n" && v->size() != 4)) continue;
        values[*n] = {kind == "t", *v};
    }
    return values;
}

std::string render(const Values& values)
{
    std::string out;
    for (const auto& [name, e] : values)
        out += (e.text ? "t " : "n ") + hex(name) + " " + hex(e.bytes) + "\n";
    return out;
}

// Holds the store's lock file for one read or change.
class FileLock {
public:
    FileLock(const std::string& path, int op)
    {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0 && ::flock(m_fd, op) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The values of each store file as this process last read or wrote it, by path, with the file's
// stamp then: while the file has that stamp its values are these, and neither its lock nor its
// bytes need to be taken again.
struct Known {
    plat::FileStamp stamp;
    Values values;
};
std::mutex g_knownMutex;
std::map<std::string, Known> g_known;

std::optional<Values> knownValues(const std::string& path)
{
    const std::optional<plat::FileStamp> now = plat::fileStamp(path);
    if (!now) return std::nullopt;
    std::lock_guard lock(g_knownMutex);
    auto it = g_known.find(path);
    if (it == g_known.end() || !(it->second.stamp == *now)) return std::nullopt;
    return it->second.values;
}

void remember(const std::string& path, const plat::FileStamp& stamp, const Values& values)
{
    std::lock_guard lock(g_knownMutex);
    g_known[path] = {stamp, values};
}

// The file's values, read under its lock (no writer meanwhile), and remembered with its stamp.
Values readValues(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    struct stat st {};
    std::string bytes;
    bool whole = ::fstat(fd, &st) == 0;
    for (char buf[4096]; whole;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) whole = false;
        else bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    Values values = parse(bytes);
    if (whole) remember(path, plat::fileStampOf(st), values);
    return values;
}

}   // namespace

ValueStore::ValueStore(const std::string& linkKey)
{
    std::string folder = plat::knownFolder(plat::KnownFolder::Private);
    std::string part = fileNamePart(linkKey);
    m_path = plat::joinPath(folder, "IoCore-values-" + part + ".dat");
    m_lockPath = plat::joinPath(folder, "IoCore-values-" + part + ".lock");
}

std::optional<std::u16string> ValueStore::nameOf(const char16_t* name, DWORD nameSize)
{
    if (!name || nameSize < 4 || nameSize % 2 != 0) return std::nullopt;
    size_t chars = nameSize / 2;
    if (name[chars - 1] != u'\0') return std::nullopt;
    std::u16string key = plat::toLower(std::u16string_view(name, plat::wcslen16(name)));
    if (key.empty()) return std::nullopt;
    return key;
}

bool ValueStore::store(const std::u16string& name, bool text, const std::string& bytes)
{
    const std::string key = plat::toUtf8(name);
    // A value stored again as it stands changes nothing: the file is not written (each claim
    // stores the printer's texts again).
    const auto unchanged = [&](const Values& values) {
        auto it = values.find(key);
        return it != values.end() && it->second.text == text && it->second.bytes == bytes;
    };
    if (std::optional<Values> known = knownValues(m_path); known && unchanged(*known)) return true;
    FileLock lock(m_lockPath, LOCK_EX);
    if (!lock) return false;
    Values values = readValues(m_path);
    if (unchanged(values)) return true;
    values[key] = {text, bytes};
    if (!plat::writeFileAtomic(m_path, render(values), 0600)) return false;
    // Under the lock no other writer came between: the file is what was written.
    if (std::optional<plat::FileStamp> stamp = plat::fileStamp(m_path)) remember(m_path, *stamp, values);
    return true;
}

std::optional<DWORD> ValueStore::changeNumber(const std::u16string& name, const std::function<DWORD(DWORD)>& change)
{
    const std::string key = plat::toUtf8(name);
    FileLock lock(m_lockPath, LOCK_EX);
    if (!lock) return std::nullopt;
    Values values = readValues(m_path);
    DWORD number = 0;
    if (auto it = values.find(key); it != values.end() && !it->second.text && it->second.bytes.size() == sizeof number)
        std::memcpy(&number, it->second.bytes.data(), sizeof number);
    const DWORD changed = change(number);
    std::string bytes(sizeof changed, '\0');
    std::memcpy(bytes.data(), &changed, sizeof changed);
    Entry& entry = values[key];
    if (!entry.text && entry.bytes == bytes) return changed;
    entry = {false, bytes};
    if (!plat::writeFileAtomic(m_path, render(values), 0600)) return std::nullopt;
    if (std::optional<plat::FileStamp> stamp = plat::fileStamp(m_path)) remember(m_path, *stamp, values);
    return changed;
}

std::optional<std::string> ValueStore::load(const std::u16string& name, bool text) const
{
    std::optional<Values> known = knownValues(m_path);
    if (!known) {
        FileLock lock(m_lockPath, LOCK_SH);
        if (!lock) return std::nullopt;
        known = readValues(m_path);
    }
    const Values& values = *known;
    auto it = values.find(plat::toUtf8(name));
    if (it == values.end() || it->second.text != text) return std::nullopt;
    return it->second.bytes;
}

bool ValueStore::setNumber(const std::u16string& name, DWORD value)
{
    std::string b(4, '\0');
    std::memcpy(b.data(), &value, 4);
    return store(name, false, b);
}

bool ValueStore::setBytes(const std::u16string& name, const std::string& bytes)
{
    return store(name, true, bytes);
}

std::optional<DWORD> ValueStore::number(const std::u16string& name) const
{
    auto b = load(name, false);
    if (!b) return std::nullopt;
    DWORD v = 0;
    std::memcpy(&v, b->data(), 4);
    return v;
}

std::optional<std::string> ValueStore::bytes(const std::u16string& name) const { return load(name, true); }

}   // namespace iocore
