/*
 * Keeps the plug-in pages' data blocks in memory, reads and writes them as one settings file, and
 * maintains the list of printers that says where each such file lies. A block is registered first
 * and then filled by id. Loading goes through the same two steps, Register and SetData, after
 * checking sizes against the bytes at hand. Saving needs the save switch set to 1 and writes a
 * fixed head followed by the blocks in registration order. The printer list is separate state: its
 * entries give the path that callers pass to the load and save methods. Methods report trouble by
 * negative codes, false or empty strings, and allocation failures in the block code become -7 or
 * false.
 */
#include "utility/plugindata/PluginDataMgr.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr DWORD kHeadSize = sizeof(PluginDataBlock);
constexpr size_t kId0At = offsetof(PluginDataBlock, id0);
constexpr size_t kId1At = offsetof(PluginDataBlock, id1);
constexpr size_t kSizeAt = offsetof(PluginDataBlock, size);
constexpr size_t kFileHeadSize = sizeof(PluginSettingFileHead);
constexpr size_t kGrowStep = 4096;
// Printer entries and their texts, as the list's fixed fields hold them.
constexpr size_t kFieldChars = 259;
constexpr int kMaxPrinters = 1024;
// A settings file holds the pages' blocks; one larger than this is not ours, nor is such a block.
constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
// The largest block that still fits in a file of the greatest size beside the file head: 67108864
// - 136 = 67108728 bytes.
constexpr DWORD kMaxBlockBytes = kMaxFileBytes - kFileHeadSize;
constexpr unsigned kFileMode = 0640;

DWORD readLe32(const BYTE* p)
{
    // Each byte is widened before the shift, so a top byte of 0x80 or more does not overflow a
    // signed int. The bytes 28 00 00 00 give 40.
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
        static_cast<DWORD>(p[3]) << 24;
}

void writeLe32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// UTF-8 text cut to fit a zero-terminated field, never inside a character.
void putText(char* field, size_t fieldSize, std::string_view text)
{
    // One byte is left for the terminator, but none is written: the field must already be zeroed,
    // as the value-initialised file head is.
    size_t n = std::min(text.size(), fieldSize - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(field, text.data(), n);
}

// The end of a block of size 0 at pos: its head, then zero bytes up to the next "PND" head or the
// end of the data; 0 when something else follows (a damaged file).
size_t skipUnwrittenBlock(const BYTE* data, size_t pos, size_t length)
{
    // The caller has checked that a whole head is left, so this never starts past the end. The
    // block's own length is unknown, so the run of zeros decides it: a 70-byte block at 176 ends
    // at 246.
    size_t at = pos + kHeadSize;
    while (at < length && data[at] == 0) ++at;
    if (at == length) return at;
    if (length - at >= 4 && std::memcmp(data + at, kPluginDataSignature, 4) == 0) return at;
    // Zero cannot be a real end, because blocks start after the 136-byte file head.
    return 0;
}

// Cuts to at most 259 UTF-16 units. Names must be cut the same way before they are compared with
// stored ones.
std::u16string field(std::u16string_view s) { return std::u16string(s.substr(0, kFieldChars)); }

std::u16string sectionName(int i) { return u"PORT_" + plat::toUtf16(std::to_string(i)); }

}   // namespace

// ---- blocks ----

CPluginDataMgr::Block* CPluginDataMgr::FindBlock(DWORD id0)
{
    // With two registrations of the same id the first one wins. The pointer outlives growth of the
    // list, since the blocks are held by unique_ptr, but not removal of the block.
    for (auto& b : m_blocks)
        if (b->id0 == id0) return b.get();
    return nullptr;
}

// Adds a zero-filled block whose head carries the signature and both ids. Ids are not checked for
// duplicates, so a second registration adds a second block. Returns 0, -5 for a null or too small
// entry, or -7 when it is too large or memory runs out.
int CPluginDataMgr::Register(const PluginDataEntry* entry)
{
    if (!entry || entry->size < kMinBlockSize) return -5;
    if (entry->size > kMaxBlockBytes) return -7;
    try {
        auto block = std::make_unique<Block>();
        block->id0 = entry->id0;
        block->id1 = entry->id1;
        block->reserved = entry->reserved;
        block->size = entry->size;
        // Capacity is rounded up to whole steps, so a block of 100 bytes gets room for 4096 and
        // can grow that far without moving.
        block->memory.reserve((entry->size + kGrowStep - 1) / kGrowStep * kGrowStep);
        block->memory.assign(entry->size, 0);
        std::memcpy(block->memory.data(), kPluginDataSignature, 4);
        writeLe32(block->memory.data() + kId0At, entry->id0);
        writeLe32(block->memory.data() + kId1At, entry->id1);
        // The block joins the list last, so an exception in any step before leaves the store as it
        // was.
        m_blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        return -7;
    } catch (const std::length_error&) {
        return -7;
    }
    return 0;
}

int CPluginDataMgr::RegisterInfo(const PluginInfo* info)
{
    if (!info) return -5;
    PluginDataEntry e{info->id0, info->id1, 0, info->size};
    return Register(&e);
}

// Returns the position in registration order. It shifts when an earlier block is erased, so it
// should not be kept across a load or a clear.
int CPluginDataMgr::Find(DWORD id0)
{
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i]->id0 == id0) return static_cast<int>(i);
    return -1;
}

// Replaces the whole content of a registered block, head included. The block may shrink or grow:
// the size given here, not the registered one, counts from then on.
int CPluginDataMgr::SetData(DWORD id0, BYTE* block, DWORD size)
{
    Block* b = FindBlock(id0);
    if (!b) return -1;
    // The size goes into the caller's head at 12 to 15, so the caller's block must hold one.
    if (!block || size < kMinBlockSize) return -5;
    if (size > kMaxBlockBytes) return -7;
    // Written before the copy below, so the stored head carries the size as well.
    writeLe32(block + kSizeAt, size);
    try {
        // Memory never shrinks, and growth goes by whole steps: 5000 bytes make it 8192 long. Its
        // length can therefore exceed the block's size, and bytes past the size are leftovers that
        // must not be read.
        if (b->memory.size() < size)
            b->memory.resize((static_cast<size_t>(size) + kGrowStep - 1) / kGrowStep * kGrowStep);
    } catch (const std::bad_alloc&) {
        return -7;
    }
    std::memcpy(b->memory.data(), block, size);
    b->size = size;
    return 0;
}

int CPluginDataMgr::GetData(DWORD id0, BYTE* buffer, DWORD size)
{
    // Cleared before the lookup, so an unknown id yields zeros, and a buffer longer than the block
    // has zeros after the data.
    if (buffer && size) std::memset(buffer, 0, size);
    Block* b = FindBlock(id0);
    if (!b) return -1;
    // A null buffer is accepted; the call then just tells whether the id is registered.
    if (buffer) std::memcpy(buffer, b->memory.data(), std::min(size, b->size));
    return 0;
}

int CPluginDataMgr::GetCount() { return static_cast<int>(m_blocks.size()); }

// ---- the settings file ----

int CPluginDataMgr::LoadBlocks(const std::string& bytes)
{
    if (bytes.size() < kFileHeadSize) return -4;
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    // Four bytes are compared, so the zero after the three letters must match too.
    if (std::memcmp(data, "PSD", 4) != 0) return -3;
    // The count is not trusted for any allocation. Each pass moves on by at least a block head or
    // returns, so a count of 0xFFFFFFFF ends with -4 when the bytes run out.
    const DWORD count = readLe32(data + offsetof(PluginSettingFileHead, count));
    size_t pos = kFileHeadSize;
    // Every size is checked against what the file holds before anything is allocated or copied.
    for (DWORD i = 0; i < count; ++i) {
        // Cannot wrap around, because pos never passes the end: a step is either a size checked
        // against what is left or an end found within the data.
        const size_t left = bytes.size() - pos;
        if (left < kHeadSize) return -4;
        const BYTE* head = data + pos;
        const DWORD size = readLe32(head + kSizeAt);
        if (std::memcmp(head, kPluginDataSignature, 4) != 0) return -3;
        if (size == 0) {
            // Earlier saves wrote a block that was registered but never written with a size of 0:
            // its head and zeros up to the next block. It holds nothing, so it is passed over and
            // its page starts from its defaults.
            const size_t next = skipUnwrittenBlock(data, pos, bytes.size());
            if (next == 0) return -3;
            pos = next;
            continue;
        }
        // Size 0 was handled above, so this refuses 1 up to the bare head. A block must hold at
        // least one byte beyond it.
        if (size <= kHeadSize) return -3;
        if (size > left) return -4;
        PluginInfo info{readLe32(head + kId0At), readLe32(head + kId1At), size};
        int r = RegisterInfo(&info);
        if (r != 0) return r;
        // SetData writes the size into the block it is given, and the file's bytes are const, so
        // it gets a copy.
        std::vector<BYTE> block;
        try {
            block.assign(head, head + size);
        } catch (const std::bad_alloc&) {
            return -7;
        }
        if (SetData(info.id0, block.data(), size) != 0) {
            int at = Find(info.id0);
            if (at >= 0) m_blocks.erase(m_blocks.begin() + at);
            return -3;
        }
        pos += size;
    }
    return 0;
}

int CPluginDataMgr::LoadSettingFile(const std::u16string& path)
{
    auto found = path.empty() ? std::nullopt : plat::resolveNoCase(plat::toUtf8(path));
    if (!found || !plat::fileExists(*found)) return -2;
    auto bytes = plat::readFile(*found);
    if (!bytes) return -2;
    return LoadSettingData(*bytes);
}

int CPluginDataMgr::LoadSettingData(const std::string& bytes)
{
    int r = bytes.size() > kMaxFileBytes ? -7 : LoadBlocks(bytes);
    // A failure can come after some blocks were added, so all are dropped, including those
    // registered before the load.
    if (r != 0) m_blocks.clear();
    return r;
}

bool CPluginDataMgr::SaveSettingFile(const std::u16string& path, DWORD format1, DWORD format2,
                                     const char* modelName)
{
    if (m_saveSwitch != 1 || path.empty()) return false;
    const std::string file = plat::toUtf8(path);
    const std::string folder = plat::parentPath(file);
    // One level only: the data folder itself must already be there.
    if (!folder.empty() && !plat::directoryExists(folder)) {
        // createDirectories could make several levels, so the parent is tested first to hold it to
        // one.
        if (!plat::directoryExists(plat::parentPath(folder)) || !plat::createDirectories(folder, 0750))
            return false;
    }

    // Zeroing matters for more than the padding: the text fields get their terminators from it.
    PluginSettingFileHead head{};
    std::memcpy(head.signature, "PSD", 4);
    head.format1 = format1;
    head.format2 = format2;
    // Blocks never written are counted too, as they go into the file like the others.
    head.count = static_cast<DWORD>(m_blocks.size());
    putText(head.utilityName, sizeof head.utilityName, plat::toUtf8(m_utilityName));
    std::memcpy(head.maker, "TALVO", 5);
    if (modelName) putText(head.modelName, sizeof head.modelName, modelName);

    std::string out;
    try {
        size_t total = kFileHeadSize;
        for (const auto& b : m_blocks) total += b->size;
        out.reserve(total);
        BYTE raw[kFileHeadSize];
        // Copies the text fields as they are; the three numbers are then overwritten in file byte
        // order.
        std::memcpy(raw, &head, kFileHeadSize);
        // The numbers are little-endian in the file, whatever the machine.
        writeLe32(raw + offsetof(PluginSettingFileHead, format1), format1);
        writeLe32(raw + offsetof(PluginSettingFileHead, format2), format2);
        writeLe32(raw + offsetof(PluginSettingFileHead, count), head.count);
        out.append(reinterpret_cast<const char*>(raw), kFileHeadSize);
        for (const auto& b : m_blocks) {
            const size_t at = out.size();
            out.append(reinterpret_cast<const char*>(b->memory.data()), b->size);
            // A block registered but never written still holds a size of 0 in its head; the file
            // gets its real size, so the block reads back as the empty block it is.
            writeLe32(reinterpret_cast<BYTE*>(out.data() + at + kSizeAt), b->size);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Written beside and renamed into place, so a failed write leaves no partial file.
    return plat::writeFileAtomic(file, out, kFileMode);
}

// ---- the printer list ----

std::u16string CPluginDataMgr::BuildSettingFilePath(const std::u16string& dataFolder,
                                                    const std::u16string& dir,
                                                    const std::u16string& deviceName)
{
    // An empty result means the entry has no settings file. The directory comes from the ini text,
    // so it must pass as a plain name before it is joined.
    if (dataFolder.empty() || deviceName.empty() || !plat::isSafeName(dir)) return {};
    std::string name;
    // Works on UTF-16 units, so a character outside the basic plane becomes two underscores.
    // "../../etc/x y" gives ".._.._etc_x_y".
    for (char16_t c : deviceName) {
        bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'.' || c == u'_' || c == u'-';
        name += plain ? static_cast<char>(c) : '_';
    }
    name += "_Setting.DAT";
    auto inDir = plat::safeChild(plat::toUtf8(dataFolder), plat::toUtf8(dir));
    if (!inDir) return {};
    auto path = plat::safeChild(*inDir, name);
    return path ? plat::toUtf16(*path) : std::u16string();
}

const CPluginDataMgr::PrinterEntry* CPluginDataMgr::FindPrinter(const std::u16string& deviceName,
                                                                const std::u16string& portName) const
{
    // Both names must match exactly, case included. The pointer goes into the vector and is
    // invalid once an entry is added.
    if (deviceName.empty()) return nullptr;
    for (const auto& e : m_printers)
        if (e.deviceName == deviceName && e.portName == portName) return &e;
    return nullptr;
}

bool CPluginDataMgr::SettingFileExists(const char16_t* deviceName, const char16_t* portName)
{
    if (!deviceName || !portName) return false;
    const PrinterEntry* e = FindPrinter(deviceName, portName);
    return e && !e->settingFile.empty() && plat::fileExists(plat::toUtf8(e->settingFile));
}

std::u16string CPluginDataMgr::GetSettingFilePath(const std::u16string& deviceName,
                                                  const std::u16string& portName) const
{
    const PrinterEntry* e = FindPrinter(deviceName, portName);
    return e ? e->settingFile : std::u16string();
}

void CPluginDataMgr::AddPrinterEntry(const std::u16string& dataFolder, const std::u16string& deviceName,
                                     const std::u16string& portName)
{
    // An empty device name matches nothing, so it would add an entry on every call.
    if (deviceName.empty() || FindPrinter(field(deviceName), field(portName))) return;
    PrinterEntry e;
    e.deviceName = field(deviceName);
    e.portName = field(portName);
    // The folder is named after the entry's position, the same name its ini section gets on
    // saving: the third entry gets PORT_2.
    e.dir = sectionName(static_cast<int>(m_printers.size()));
    e.settingFile = BuildSettingFilePath(dataFolder, e.dir, e.deviceName);
    m_printers.push_back(std::move(e));
}

int CPluginDataMgr::LoadPrinterSettingIni(const std::u16string& iniFolder, const std::u16string& dataFolder)
{
    auto found =
        plat::resolveNoCase(plat::joinPath(plat::toUtf8(iniFolder), plat::toUtf8(kPrinterSettingIni)));
    std::optional<plat::ProfileFile> ini;
    if (found) ini = plat::ProfileFile::load(*found);
    // A missing or unreadable ini is not an error; the list stays as it is.
    if (!ini) return static_cast<int>(m_printers.size());
    const int count = plat::wtoi(ini->get(u"INFO", u"COUNT").value_or(u"0").c_str());
    // A negative count runs no pass, and a huge one stops at 1024 entries. A missing section still
    // adds an entry with empty names, which keeps positions in step with section numbers.
    for (int i = 0; i < std::min(count, kMaxPrinters); ++i) {
        const std::u16string section = sectionName(i);
        PrinterEntry e;
        e.deviceName = field(ini->get(section, u"DeviceName").value_or(u""));
        e.portName = field(ini->get(section, u"PortName").value_or(u""));
        e.dir = field(ini->get(section, u"Dir").value_or(u""));
        e.settingFile = BuildSettingFilePath(dataFolder, e.dir, e.deviceName);
        m_printers.push_back(std::move(e));
    }
    return static_cast<int>(m_printers.size());
}

int CPluginDataMgr::SavePrinterSettingIni(const std::u16string& iniFolder)
{
    if (m_printers.empty()) return 0;
    const std::string path =
        plat::resolveForOpen(plat::joinPath(plat::toUtf8(iniFolder), plat::toUtf8(kPrinterSettingIni)));
    // Starts from the ini already on disk, if it loads, and sets just the count and the listed
    // sections. Sections beyond the count are ignored on loading.
    plat::ProfileFile ini = plat::ProfileFile::load(path).value_or(plat::ProfileFile::parse(""));
    ini.setEncoding(plat::ProfileEncoding::Utf16Le);
    ini.set(u"INFO", u"COUNT", plat::toUtf16(std::to_string(m_printers.size())));
    for (size_t i = 0; i < m_printers.size(); ++i) {
        const std::u16string section = sectionName(static_cast<int>(i));
        ini.set(section, u"DeviceName", m_printers[i].deviceName);
        ini.set(section, u"PortName", m_printers[i].portName);
        ini.set(section, u"Dir", m_printers[i].dir);
    }
    return ini.save(path) ? static_cast<int>(m_printers.size()) : 0;
}
