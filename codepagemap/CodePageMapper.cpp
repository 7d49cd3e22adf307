// The mapper's module state and its nine exports. One lock guards the state; the result
// callback is called after the lock is released, so it may call the mapper again.
#include "codepagemap/CodePageMapper.h"

#include "codepagemap/CodeTable.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

// Turns printer bytes into UTF-16 units by way of tables loaded from a settings file. Initialize
// reads the file's sections and stores each table under the low byte of its parameter; the two
// setters then pick one international set and one code table among those loaded. Convert and
// ConvertSingleByte look each byte up through valueOf, the first delivering its result to the
// registered callback and the second writing it to the caller's variable. All of them share one
// State, so selections and tables hold for the whole process and not for a caller.
#define QVCUC_EXPORT extern "C" __attribute__((visibility("default")))

namespace codepagemap {
namespace {

// Settings files are 8-bit text; names pass through this page unchanged byte for byte.
constexpr UINT kSettingsPage = 1252;
// The longest table file name the settings reader keeps (260-byte buffer).
constexpr size_t kMaxFileName = 259;
constexpr std::uint32_t kSpace = 0x0020;

struct State {
    std::mutex lock;
    QVCUC_ResultCallback callback = nullptr;
    // Both selections start at 0 without a check that such a table is loaded; valueOf copes with a
    // selection that has no table.
    std::uint8_t charSetParam = 0;
    std::uint8_t codeTableParam = 0;
    std::map<std::uint8_t, std::unique_ptr<CCharSet>> charSets;
    std::map<std::uint8_t, std::unique_ptr<CCodeTable>> codeTables;
    // Bytes of the conversion in progress. Convert clears it on success and on failure, so it is
    // empty between calls.
    std::vector<std::uint8_t> pending;

    // The caller holds the lock, except in the destructor. With the tables gone, valueOf gives a
    // space for any byte.
    void finalize()
    {
        callback = nullptr;
        charSets.clear();
        codeTables.clear();
    }
    ~State() { finalize(); }
};

State& state()
{
    // Built on first use, which the language makes safe between threads, and destroyed at program
    // exit.
    static State s;
    return s;
}

// The value the printer prints for byte b: the selected international set first, then the
// selected code table; a byte in neither, or no table under the selection, prints a space.
std::uint32_t valueOf(const State& s, std::uint8_t b)
{
    // The caller must hold the lock. A lookUp result of 0 means the byte was found; any other
    // result moves on to the next table.
    std::uint32_t v = 0;
    if (auto it = s.charSets.find(s.charSetParam); it != s.charSets.end() && it->second->lookUp(b, &v) == 0)
        return v;
    if (auto it = s.codeTables.find(s.codeTableParam);
        it != s.codeTables.end() && it->second->lookUp(b, &v) == 0)
        return v;
    return kSpace;
}

// GetPrivateProfileInt's reading: optional sign, leading decimal digits.
int profileInt(const std::optional<std::u16string>& v, int dflt)
{
    // Only a missing or empty value gives the default. Text without leading digits, such as "abc",
    // gives 0, and "12x" gives 12.
    if (!v || v->empty()) return dflt;
    size_t i = 0;
    bool neg = false;
    if ((*v)[0] == u'-' || (*v)[0] == u'+') {
        neg = (*v)[0] == u'-';
        i = 1;
    }
    long long n = 0;
    for (; i < v->size() && (*v)[i] >= u'0' && (*v)[i] <= u'9'; ++i) {
        n = n * 10 + ((*v)[i] - u'0');
        // The cap keeps a long run of digits from overflowing n. A capped value becomes -1 in the
        // cast to int, or 1 if it had a minus sign.
        if (n > 0xFFFFFFFFLL) n = 0xFFFFFFFFLL;
    }
    return static_cast<int>(neg ? -n : n);
}

std::string tableFolder(const std::string& settingsPath)
{
    // Keeps the separator, so a file name can be appended directly: "/opt/map/set.ini" gives
    // "/opt/map/", and a bare "set.ini" gives "./".
    size_t cut = settingsPath.find_last_of("/\\");
    return cut == std::string::npos ? std::string("./") : settingsPath.substr(0, cut + 1);
}

template <typename Table>
std::int32_t loadInto(std::map<std::uint8_t, std::unique_ptr<Table>>& into, int param,
                      const std::string& path)
{
    // Only the low byte counts: 256 is stored under 0, and -1, the default for a missing
    // parameter, under 255.
    auto byte = static_cast<std::uint8_t>(param & 0xFF);
    std::unique_ptr<Table> t(new (std::nothrow) Table(byte));
    if (!t) return QVCUC_ERR_MEMORY;
    // A table that does not load is left out and reported as success, so one bad file does not
    // stop the remaining sections.
    if (t->load(path.c_str()) != QVCUC_SUCCESS) return QVCUC_SUCCESS;
    into.emplace(byte, std::move(t));   // a parameter already present keeps its table
    return QVCUC_SUCCESS;
}

// Adds to the tables already present and clears none, so a second call without Finalize keeps the
// earlier ones. The caller holds the lock.
std::int32_t initialize(State& s, const char* settingsPath)
{
    if (!settingsPath) return QVCUC_ERR_PARAM;
    std::string path(settingsPath);
    auto ini = plat::ProfileFile::load(path, kSettingsPage);
    if (!ini) return QVCUC_ERR_OPEN;
    auto sections = ini->sectionNames();
    std::erase_if(sections, [](const std::u16string& n) { return n.empty(); });
    // A file without a named section gets the same error as one that cannot be read.
    if (sections.empty()) return QVCUC_ERR_OPEN;
    std::string folder = tableFolder(path);

    for (const auto& name : sections) {
        // The match is case-sensitive and "Table" is tested first, so a name holding both words
        // counts as a code table. Sections with neither word are skipped.
        bool isTable = name.find(u"Table") != std::u16string::npos;
        if (!isTable && name.find(u"ICS") == std::u16string::npos) continue;
        auto param = profileInt(ini->get(name, isTable ? u"TableCommandParam" : u"ICSCommandParam"), -1);
        auto fileValue = ini->get(name, isTable ? u"TableFileName" : u"ICSFileName");
        std::string file =
            fileValue && !fileValue->empty() ? plat::encode(kSettingsPage, *fileValue) : "NONE";
        // The limit counts encoded bytes of the name alone, before the folder is put in front.
        if (file.size() > kMaxFileName) file.resize(kMaxFileName);
        std::string full = folder + file;
        // Settings may write paths with backslashes, which are not separators here; the folder
        // part is converted too.
        for (char& c : full)
            if (c == '\\') c = '/';
        std::int32_t r = isTable ? loadInto(s.codeTables, param, full) : loadInto(s.charSets, param, full);
        // Only a memory failure gets here. Tables stored by earlier sections stay loaded.
        if (r != QVCUC_SUCCESS) return r;
    }
    return QVCUC_SUCCESS;
}

template <typename Table>
std::int32_t select(const std::map<std::uint8_t, std::unique_ptr<Table>>& tables, std::int32_t param,
                    std::uint8_t& selected)
{
    auto byte = static_cast<std::uint8_t>(param & 0xFF);
    // A parameter with no loaded table is refused and the previous selection stays. As only the
    // low byte is compared, 0x112 selects table 0x12.
    if (!tables.contains(byte)) return QVCUC_ERR_PARAM;
    selected = byte;
    return QVCUC_SUCCESS;
}

}   // namespace
}   // namespace codepagemap

using codepagemap::state;

QVCUC_EXPORT std::int32_t QVCUC_Initialize(const char* settingsPath)
{
    auto& s = state();
    // Held while the files are read, so conversions on other threads wait until loading ends.
    std::lock_guard g(s.lock);
    try {
        return codepagemap::initialize(s, settingsPath);
    } catch (const std::bad_alloc&) {
        // Containers and strings may still throw despite the nothrow new in loadInto; the
        // exception must not cross the C interface.
        return QVCUC_ERR_MEMORY;
    }
}

QVCUC_EXPORT void QVCUC_Finalize()
{
    auto& s = state();
    std::lock_guard g(s.lock);
    // Drops the callback as well, so it has to be registered again after a new Initialize.
    s.finalize();
}

QVCUC_EXPORT std::int32_t QVCUC_RegistNotifyResultCallback(QVCUC_ResultCallback callback)
{
    if (!callback) return QVCUC_ERR_PARAM;
    auto& s = state();
    std::lock_guard g(s.lock);
    s.callback = callback;
    return QVCUC_SUCCESS;
}

QVCUC_EXPORT void QVCUC_UnregistNotifyResultCallback()
{
    auto& s = state();
    std::lock_guard g(s.lock);
    // Convert still succeeds without a callback, but its result is discarded.
    s.callback = nullptr;
}

// The output is always UTF-16LE; the type is only checked.
QVCUC_EXPORT std::int32_t QVCUC_SetEncodeType(std::int32_t type)
{
    // Touches no shared state and so needs no lock.
    return type >= 1 && type <= 4 ? QVCUC_SUCCESS : QVCUC_ERR_PARAM;
}

QVCUC_EXPORT std::int32_t QVCUC_SetInternationalCharSet(std::int32_t param)
{
    auto& s = state();
    std::lock_guard g(s.lock);
    return codepagemap::select(s.charSets, param, s.charSetParam);
}

QVCUC_EXPORT std::int32_t QVCUC_SetCodeTable(std::int32_t param)
{
    auto& s = state();
    std::lock_guard g(s.lock);
    return codepagemap::select(s.codeTables, param, s.codeTableParam);
}

QVCUC_EXPORT std::int32_t QVCUC_Convert(const std::uint8_t* bytes, std::size_t count)
{
    if (!bytes || count == 0) return QVCUC_ERR_PARAM;
    auto& s = state();
    // Declared outside the locked block because both are used after the lock is released.
    std::vector<std::uint8_t> out;
    QVCUC_ResultCallback callback;
    {
        std::lock_guard g(s.lock);
        try {
            s.pending.insert(s.pending.end(), bytes, bytes + count);
            out.reserve(s.pending.size() * 2);
            for (std::uint8_t b : s.pending) {
                std::uint32_t v = codepagemap::valueOf(s, b);
                // Such a value does not fit one 16-bit unit and is dropped, so the output can be
                // shorter than two bytes for each input byte.
                if (v > 0xFFFF) continue;
                // Low byte first: 0x20AC is written as AC 20.
                out.push_back(static_cast<std::uint8_t>(v & 0xFF));
                out.push_back(static_cast<std::uint8_t>(v >> 8));
            }
        } catch (const std::bad_alloc&) {
            // Without this the failed call's bytes would come out in front of the next call's.
            s.pending.clear();
            return QVCUC_ERR_MEMORY;
        }
        s.pending.clear();
        callback = s.callback;
    }
    // The buffer is local, so the pointer is good only during the callback. The size is in bytes,
    // not units, and is 0 if all values were dropped.
    if (callback) callback(out.data(), out.size());
    return QVCUC_SUCCESS;
}

QVCUC_EXPORT std::int32_t QVCUC_ConvertSingleByte(std::int32_t byte, char16_t* unit)
{
    if (!unit) return QVCUC_ERR_PARAM;
    auto& s = state();
    std::lock_guard g(s.lock);
    std::uint32_t v = codepagemap::valueOf(s, static_cast<std::uint8_t>(byte & 0xFF));
    // For a larger value the caller's unit is left as it was, and the call still returns success.
    if (v <= 0xFFFF) *unit = static_cast<char16_t>(v);
    return QVCUC_SUCCESS;
}
