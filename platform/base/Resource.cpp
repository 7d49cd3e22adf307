/*
 * Appends a table of resources to a program's bytes, reads it back, and answers the Win32 resource
 * calls from it. FindResourceW takes g_mutex, has readResourceFile parse the file at the first
 * lookup for its path, and keeps the entries in tables(). The handle it gives out is the address
 * of a stored entry, so LoadResource, LockResource and SizeofResource work on that pointer without
 * a lock or a second read. writeResourceFile and readResourceFile must agree on field order and
 * widths.
 */
#include "platform/base/Resource.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

struct HRSRC__ {
    plat::ResourceEntry entry;
};

namespace {

constexpr char kMagic[8] = {'P', 'O', 'S', 'R', 'E', 'S', '\0', '\1'};
constexpr size_t kTrailer = 32;
constexpr std::uint32_t kMaxEntries = 4096;

// Low byte first, whatever the host's byte order: put(out, 0x1234, 4) appends 34 12 00 00.
void put(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A cursor over bytes it does not own. A read that would pass the end returns false and leaves
// both the position and the output as they were; m_pos therefore stays within the data and the
// subtraction in the checks cannot wrap.
class Reader {
public:
    Reader(std::string_view data) : m_data(data) {}
    bool get(std::uint64_t& v, int bytes)
    {
        if (m_data.size() - m_pos < static_cast<size_t>(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_data[m_pos + i])) << (8 * i);
        m_pos += static_cast<size_t>(bytes);
        return true;
    }
    bool text(std::string& s, size_t n)
    {
        if (m_data.size() - m_pos < n) return false;
        s.assign(m_data.substr(m_pos, n));
        m_pos += n;
        return true;
    }

private:
    std::string_view m_data;
    size_t m_pos = 0;
};

// "ZIP" for a named type, "#10" for a numbered one.
std::string typeName(LPCWSTR type)
{
    const auto v = reinterpret_cast<std::uintptr_t>(type);
    if (v < 0x10000) return "#" + std::to_string(v);
    return plat::toUtf8(type);
}

std::optional<std::uint32_t> idOf(LPCWSTR name)
{
    // A value below 0x10000 is an id carried in the pointer itself and must not be dereferenced.
    const auto v = reinterpret_cast<std::uintptr_t>(name);
    if (v < 0x10000) return static_cast<std::uint32_t>(v);
    const std::string s = plat::toUtf8(name);
    // At most nine digits after the '#', so the largest id is 999999999 and the sum below cannot
    // overflow 32 bits.
    if (s.size() < 2 || s[0] != '#' || s.size() > 10) return std::nullopt;
    std::uint32_t id = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        id = id * 10 + static_cast<std::uint32_t>(s[i] - '0');
    }
    return id;
}

// One table per file, read once; the entries live to the end of the process.
struct Loaded {
    // Stays false after a failed read, so the next lookup tries the file again; a file without a
    // table counts as read.
    bool ok = false;
    // Held by pointer so that a handle keeps its address when the vector grows.
    std::vector<std::unique_ptr<HRSRC__>> entries;
};

std::mutex g_mutex;
std::map<std::string, Loaded>& tables()
{
    // Never freed: handles stay valid even while static objects are destroyed at exit.
    static auto* t = new std::map<std::string, Loaded>();
    return *t;
}

std::string pathOf(HMODULE module)
{
    return module ? plat::modulePathOf(module) : plat::modulePath(nullptr);
}

}   // namespace

namespace plat {

std::optional<ResourceFile> readResourceFile(const std::string& path)
{
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    ResourceFile file;
    const std::string& all = *bytes;
    if (all.size() < kTrailer || std::memcmp(all.data() + all.size() - kTrailer, kMagic, 8) != 0) {
        file.program = all;
        return file;
    }
    // 24 bytes remain after the mark, so the three reads cannot fail.
    Reader trailer(std::string_view(all).substr(all.size() - kTrailer + 8));
    std::uint64_t programSize = 0, tableOffset = 0, tableSize = 0;
    trailer.get(programSize, 8);
    trailer.get(tableOffset, 8);
    trailer.get(tableSize, 8);
    const std::uint64_t body = all.size() - kTrailer;
    // The offset is checked before it is subtracted, so nothing wraps. With body 1000 and an
    // offset of 900, a table of up to 100 bytes passes.
    if (programSize > body || tableOffset > body || tableSize > body - tableOffset || tableOffset < programSize)
        return std::nullopt;
    file.program = all.substr(0, programSize);
    Reader table(std::string_view(all).substr(tableOffset, tableSize));
    std::uint64_t count = 0;
    if (!table.get(count, 4) || count > kMaxEntries) return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i) {
        ResourceEntry e;
        std::uint64_t typeLength = 0, id = 0, language = 0, offset = 0, size = 0;
        if (!table.get(typeLength, 2) || !table.text(e.type, typeLength) || !table.get(id, 4) ||
            !table.get(language, 2) || !table.get(offset, 8) || !table.get(size, 8))
            return std::nullopt;
        // A resource must lie between the program's end and the table; comparing the size with the
        // room left avoids an overflowing offset + size.
        if (offset < programSize || offset > tableOffset || size > tableOffset - offset) return std::nullopt;
        e.id = static_cast<std::uint32_t>(id);
        e.language = static_cast<std::uint16_t>(language);
        e.bytes = all.substr(offset, size);
        file.entries.push_back(std::move(e));
    }
    return file;
}

std::string writeResourceFile(const ResourceFile& file)
{
    std::string out = file.program;
    std::vector<std::uint64_t> offsets;
    for (const auto& e : file.entries) {
        // Offsets count from the start of the file: a 100-byte program with resources of 10 and 20
        // bytes gives 100 and 110, and the table starts at 130.
        offsets.push_back(out.size());
        out += e.bytes;
    }
    const std::uint64_t tableOffset = out.size();
    put(out, file.entries.size(), 4);
    for (size_t i = 0; i < file.entries.size(); ++i) {
        const auto& e = file.entries[i];
        put(out, e.type.size(), 2);
        out += e.type;
        put(out, e.id, 4);
        put(out, e.language, 2);
        put(out, offsets[i], 8);
        put(out, e.bytes.size(), 8);
    }
    const std::uint64_t tableSize = out.size() - tableOffset;
    out.append(kMagic, 8);
    put(out, file.program.size(), 8);
    put(out, tableOffset, 8);
    put(out, tableSize, 8);
    return out;
}

}   // namespace plat

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto id = idOf(name);
    const std::string wanted = typeName(type);
    const std::string path = pathOf(module);
    if (path.empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Held across the file read too, so two threads cannot fill the same table twice.
    std::lock_guard<std::mutex> lock(g_mutex);
    Loaded& loaded = tables()[path];
    if (!loaded.ok) {
        if (auto file = plat::readResourceFile(path)) {
            for (auto& e : file->entries) loaded.entries.push_back(std::make_unique<HRSRC__>(HRSRC__{std::move(e)}));
            loaded.ok = true;
        }
    }
    bool typeSeen = false;
    for (const auto& r : loaded.entries) {
        if (!plat::equalsNoCase(r->entry.type, wanted)) continue;
        typeSeen = true;
        // The language is not compared: the first entry with this type and id wins. A name that is
        // no number matches nothing.
        if (id && r->entry.id == *id) return r.get();
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return resource;
}

void* LockResource(HGLOBAL data)
{
    if (!data) return nullptr;
    // The cast relies on LoadResource handing back the HRSRC itself.
    return static_cast<HRSRC__*>(data)->entry.bytes.data();
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(resource->entry.bytes.size());
}
