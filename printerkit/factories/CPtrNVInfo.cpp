#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/parts/PrivateFiles.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/crypto/Crypto.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "posshared/COposRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kOptionBmpNvram = 13;
constexpr LONG kOptionCheckLevel = 25;
constexpr LONG kOptionKeycodeBitmaps = 2002;
constexpr const char* kKitKey = "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";
constexpr DWORD kFileLockWaitMs = 10000;
constexpr LONG kKeyCount = kNvKeyLast + 1;

NviDateSource g_dateSource = nullptr;

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool u16(LONG& v)
    {
        if (m_bytes.size() - m_pos < 2) return false;
        v = static_cast<LONG>(byte(0) | byte(1) << 8);
        m_pos += 2;
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        if (m_bytes.size() - m_pos < 4) return false;
        v = byte(0) | byte(1) << 8 | byte(2) << 16 | static_cast<std::uint32_t>(byte(3)) << 24;
        m_pos += 4;
        return true;
    }
    bool i32(LONG& v)
    {
        std::uint32_t u = 0;
        if (!u32(u)) return false;
        v = static_cast<LONG>(u);
        return true;
    }
    bool counted(std::string& out)
    {
        std::uint32_t n = 0;
        if (!u32(n) || m_bytes.size() - m_pos < n) return false;
        out.assign(m_bytes.substr(m_pos, n));
        m_pos += n;
        return true;
    }
    bool done() const { return m_pos >= m_bytes.size(); }

private:
    std::uint32_t byte(std::size_t i) const { return static_cast<BYTE>(m_bytes[m_pos + i]); }
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

void put16(std::string& out, LONG v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putCounted(std::string& out, std::string_view bytes)
{
    put32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

CStringEx bytesOf(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }
std::string textOf(const CStringEx& b)
{
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

LONG atolPrefix(std::u16string_view field)
{
    std::string narrow = plat::toUtf8(field);
    return static_cast<LONG>(std::atol(narrow.c_str()));
}

}   // namespace

void SetNviDateSource(NviDateSource source) { g_dateSource = source; }

NviDate NviToday()
{
    if (g_dateSource) return g_dateSource();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

NviFileLock::NviFileLock(const std::string& path)
    : m_handle(CreateMutexW(nullptr, FALSE, (u"Global\\possuite-nvi-" + plat::toUtf16(path)).c_str()))
{
    if (!m_handle) return;
    const DWORD w = WaitForSingleObject(m_handle.get(), kFileLockWaitMs);
    m_owned = w == WAIT_OBJECT_0 || w == WAIT_ABANDONED;
    if (!m_owned) plat::trace("CPtrNVInfo: the bookkeeping file stays locked; written without the lock");
}

NviFileLock::~NviFileLock()
{
    if (m_owned) ReleaseMutex(m_handle.get());
}

NviContents ParseNvi(std::string_view bytes, const NviFormat& format)
{
    NviContents c;
    Reader in(bytes);
    if (!in.u16(c.date.year) || !in.u16(c.date.month) || !in.u16(c.date.day)) return c;
    while (!in.done()) {
        NvImageRecord r;
        std::uint32_t low = 0, high = 0;
        std::string define, print;
        const bool whole = in.i32(r.method) && in.i32(r.station) && in.counted(r.fileName) &&
            in.i32(r.fileSize) && in.u32(low) && in.u32(high) &&
            (!format.bitmapNumber || in.i32(r.bitmapNumber)) && in.i32(r.alignment) && in.i32(r.width) && in.i32(r.height) && in.i32(r.fine) &&
            in.i32(r.checksum1) && in.i32(r.checksum2) && in.i32(r.key) && in.counted(define) &&
            in.counted(print);
        if (!whole) {
            c.records.clear();
            return c;
        }
        if (!(r.method & 0x04) && !(r.method & 0x02)) break;
        r.fileTime = {low, high};
        r.defineData = bytesOf(define);
        r.printData = bytesOf(print);
        c.records.push_back(std::move(r));
    }
    c.complete = true;
    return c;
}

std::string SerialiseNvi(const NviDate& date, const std::vector<NvImageRecord>& records, const NviFormat& format)
{
    std::string out;
    put16(out, date.year);
    put16(out, date.month);
    put16(out, date.day);
    for (const NvImageRecord& r : records) {
        std::string one;
        one.reserve(64 + r.fileName.size() + r.defineData.size() + r.printData.size());
        put32(one, static_cast<std::uint32_t>(r.method));
        put32(one, static_cast<std::uint32_t>(r.station));
        putCounted(one, r.fileName);
        for (LONG v : {r.fileSize, static_cast<LONG>(r.fileTime.dwLowDateTime),
                       static_cast<LONG>(r.fileTime.dwHighDateTime)})
            put32(one, static_cast<std::uint32_t>(v));
        if (format.bitmapNumber) put32(one, static_cast<std::uint32_t>(r.bitmapNumber));
        for (LONG v : {r.alignment, r.width, r.height, r.fine, r.checksum1, r.checksum2, r.key})
            put32(one, static_cast<std::uint32_t>(v));
        putCounted(one, textOf(r.defineData));
        putCounted(one, textOf(r.printData));
        out.append(one);
    }
    return out;
}

bool IsValidNvRecord(const NvImageRecord& r, CPtrCommonRcmd& rcmd, const NviFormat& format)
{
    if (r.station < 0 || r.station > 2 || r.key < 0 || r.key > kNvKeyLast) return false;
    if (r.width < 1 || r.height < 1 || r.width > 65523 || r.height > 65523) return false;
    const bool raster = r.method == kNvMethodRaster;
    if (!raster && r.method != kNvMethodColumn) return false;
    const CStringEx erase = raster ? rcmd.GetCommand(format.deleteId, r.station, r.key) : CStringEx();
    if (raster && erase.empty()) return false;
    // The graphic's size is the definition's own (the record's width and height are the printed
    // size, which the print resolution may make larger): the header is rebuilt from it.
    constexpr std::size_t kHeaderBytes = 17, kPlanesAt = 12, kWidthAt = 13, kHeightAt = 15;
    const std::size_t define = r.defineData.size();
    if (define < erase.size() + kHeaderBytes) return false;
    const BYTE* head = r.defineData.data() + erase.size();
    const LONG planes = head[kPlanesAt];
    const LONG w = head[kWidthAt] | (head[kWidthAt + 1] << 8),
               h = head[kHeightAt] | (head[kHeightAt + 1] << 8);
    if (planes < 1 || planes > 2 || w < 1 || h < 1) return false;
    const std::size_t plane =
        raster ? std::size_t((w + 7) / 8) * std::size_t(h) : std::size_t((h + 7) / 8) * std::size_t(w);
    const CStringEx header = rcmd.GetCommand(format.defineId, r.station, r.key, planes, w, h);
    if (header.size() != kHeaderBytes) return false;
    const std::size_t start = erase.size() + header.size();
    if (define != start + static_cast<std::size_t>(planes) * (1 + plane)) return false;
    if (r.defineData.Mid(0, static_cast<int>(erase.size())) != erase ||
        r.defineData.Mid(static_cast<int>(erase.size()), static_cast<int>(header.size())) != header)
        return false;
    const BYTE* p1 = r.defineData.data() + start;
    if (p1[0] != '1' || NvChecksum(p1 + 1, plane) != r.checksum1) return false;
    if (planes == 1 && r.checksum2 != 0) return false;
    if (planes == 2) {
        const BYTE* p2 = p1 + 1 + plane;
        if (p2[0] != '2' || NvChecksum(p2 + 1, plane) != r.checksum2) return false;
    }
    const CStringEx& pd = r.printData;
    static const BYTE kPrintHead[] = {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45};
    return pd.size() == 11 && std::equal(kPrintHead, kPrintHead + 7, pd.data()) && pd[7] == 32 + r.key / 94 &&
        pd[8] == 32 + r.key % 94 && (pd[9] == 1 || pd[9] == 2) && (pd[10] == 1 || pd[10] == 2);
}

std::vector<PTR_SHARING_NVIMAGE> ParseSharingTable(std::u16string_view text)
{
    std::vector<PTR_SHARING_NVIMAGE> table;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u',', start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view piece = text.substr(start, end - start);
        std::vector<std::u16string_view> fields;
        std::size_t f = 0;
        while (true) {
            const std::size_t colon = piece.find(u':', f);
            fields.push_back(
                piece.substr(f, colon == std::u16string_view::npos ? piece.size() - f : colon - f));
            if (colon == std::u16string_view::npos) break;
            f = colon + 1;
        }
        if (fields.size() == 5) {
            PTR_SHARING_NVIMAGE e;
            e.number = atolPrefix(fields[0]);
            e.kc1 = atolPrefix(fields[1]);
            e.kc2 = atolPrefix(fields[2]);
            e.height = atolPrefix(fields[3]);
            e.width = atolPrefix(fields[4]);
            if (e.number >= 1 && e.number <= 20 && e.kc1 >= 32 && e.kc1 <= 126 && e.kc2 >= 32 &&
                e.kc2 <= 126) {
                e.key = (e.kc1 - 32) * 94 + (e.kc2 - 32);
                table.push_back(e);
            }
        }
        start = end + 1;
    }
    return table;
}

std::string NviFilePath(const std::u16string& deviceKey)
{
    posshared::COposRegistry kit;
    if (kit.Open(HKEY_LOCAL_MACHINE, kKitKey, nullptr, 0) != posshared::kRegOk) return {};
    std::string folder, sub;
    if (kit.QueryString("TemporaryDir", folder) == posshared::kRegOk) {
        if (kit.QueryString("NVInfo", sub) != posshared::kRegOk || !plat::isSafeName(sub)) return {};
        folder = plat::joinPath(folder, sub);
    } else if (kit.QueryString("OposDir", folder) != posshared::kRegOk) {
        return {};
    }
    posshared::COposRegistry device;
    std::string name;
    if (device.OpenKey("\\ServiceOPOS", plat::toUtf8(deviceKey).c_str(), 0) != posshared::kRegOk ||
        device.QueryString("DeviceName", name) != posshared::kRegOk)
        return {};
    if (!plat::isSafeName(name) || !IsTrustedFolder(folder)) {
        plat::trace("CPtrNVInfo: the bookkeeping folder or device name is not safe; the list is not kept");
        return {};
    }
    return plat::joinPath(folder, name + ".nvi");
}

std::vector<NvImageRecord> ReadNviRecords(const std::string& path, LONG checkLevel, CPtrCommonRcmd* rcmd,
                                          const NviFormat& format)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    if (static_cast<std::uint64_t>(st.st_size) > kNviMaxBytes) {
        plat::trace("CPtrNVInfo: the bookkeeping file is too large; not read");
        return {};
    }
    const std::optional<std::string> bytes = plat::readFile(path);
    if (!bytes || bytes->size() > kNviMaxBytes) return {};
    NviContents c = ParseNvi(*bytes, format);
    if (!c.complete) return {};
    if (checkLevel == 3 && !(c.date == NviToday())) return {};
    if (!rcmd) return {};
    for (const NvImageRecord& r : c.records)
        if (!IsValidNvRecord(r, *rcmd, format)) {
            plat::trace("CPtrNVInfo: the bookkeeping file holds an invalid record; not read");
            return {};
        }
    for (NvImageRecord& r : c.records) r.fileName = plat::toUtf8(plat::decode(CP_ACP, r.fileName));
    return std::move(c.records);
}

void WriteNviRecords(const std::string& path, std::vector<NvImageRecord> records, const NviFormat& format)
{
    if (path.empty()) return;
    if (records.empty()) {
        if (plat::fileExists(path) && !plat::removeFile(path))
            plat::trace("CPtrNVInfo: the empty bookkeeping file cannot be removed");
        return;
    }
    for (NvImageRecord& r : records) r.fileName = plat::encode(CP_ACP, plat::toUtf16(r.fileName));
    const unsigned mode = plat::getEnv("POSSUITE_SERVICE_GROUP").empty() ? 0600 : 0660;
    if (!plat::writeFileAtomic(path, SerialiseNvi(NviToday(), records, format), mode))
        plat::trace("CPtrNVInfo: the bookkeeping file cannot be written");
}

LONG CompareNvKeyList(std::string_view keyList, const std::vector<LONG>& listed)
{
    const std::size_t pairs = keyList.size() / 2;
    if (pairs < listed.size() || pairs > listed.size() + 1) return -1;
    auto at = [&](std::size_t i, std::size_t half) {
        return static_cast<LONG>(static_cast<BYTE>(keyList[2 * i + half]));
    };
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (at(i, 0) != 32 + listed[i] / 94 || at(i, 1) != 32 + listed[i] % 94) return -1;
    if (pairs == listed.size()) return 0;
    return (at(listed.size(), 0) - 32) * 94 + (at(listed.size(), 1) - 32);
}

LONG DrawFreeNvKey(const std::set<LONG>& used)
{
    if (used.size() >= static_cast<std::size_t>(kKeyCount)) return -1;
    std::uint32_t r = 0;
    if (!plat::crypto::randomBytes(&r, sizeof r)) r = static_cast<std::uint32_t>(std::time(nullptr));
    // From a random start, the first key not in use.
    for (LONG i = 0; i < kKeyCount; ++i) {
        const LONG key = static_cast<LONG>((r + static_cast<std::uint32_t>(i)) % kKeyCount);
        if (!used.count(key)) return key;
    }
    return -1;
}

std::vector<NvImageRecord> CPtrNVInfo::readRecords()
{
    return ReadNviRecords(m_path, m_checkLevel, m_rcmdHolder ? *m_rcmdHolder : nullptr, m_format);
}

CPtrNVInfo::CPtrNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                       CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options, const NviFormat& format,
                       const BitmapCommandIds& ids, const BitmapRules& rules)
    : m_deviceKey(deviceKey), m_format(format), m_ids(&ids), m_rules(&rules),
      m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_options(options)
{
    if (m_options) m_options->GetOption(kOptionCheckLevel, &m_checkLevel);
    load();
}

CPtrNVInfo::~CPtrNVInfo() { save(); }

bool CPtrNVInfo::enabled()
{
    LONG nvram = 0;
    return m_options && m_options->GetOption(kOptionBmpNvram, &nvram) == OPOS_SUCCESS && nvram == 1;
}

std::unique_ptr<CPtrBmpNV> CPtrNVInfo::imageFrom(const NvImageRecord& r)
{
    std::unique_ptr<CPtrBmpNV> image;
    if (r.method & 0x04)
        image = std::make_unique<CPtrBmpColumnGraphicsNV>(r, m_propertyHolder, m_rcmdHolder, m_options);
    else if (r.method & 0x02)
        image = std::make_unique<CPtrBmpRasterGraphicsNV>(r, m_propertyHolder, m_rcmdHolder, m_options);
    if (image) {
        image->SetCommandIds(*m_ids);
        image->SetRules(*m_rules);
    }
    return image;
}

void CPtrNVInfo::load()
{
    if (!enabled()) return;
    if (std::u16string text; m_options->GetOptionString(kOptionKeycodeBitmaps, text) == OPOS_SUCCESS) {
        m_sharing = ParseSharingTable(text);
        m_sharingLoaded = m_sharing.empty() ? 0 : 1;
    }
    m_path = NviFilePath(m_deviceKey);
    if (m_path.empty()) return;
    NviFileLock lock(m_path);
    for (const NvImageRecord& r : readRecords()) {
        if (auto image = imageFrom(r)) m_images.push_back(std::move(image));
    }
    m_fileKeys = listedKeys();
}

std::set<LONG> CPtrNVInfo::listedKeys() const
{
    std::set<LONG> keys;
    for (const auto& image : m_images) keys.insert(image->GetKey());
    return keys;
}

void CPtrNVInfo::save()
{
    if (m_path.empty() || !enabled()) return;
    NviFileLock lock(m_path);
    // Images another object stored since this one last saw the file stay listed.
    const std::set<LONG> mine = listedKeys();
    for (const NvImageRecord& r : readRecords()) {
        if (m_fileKeys.count(r.key) || mine.count(r.key)) continue;
        if (auto image = imageFrom(r)) m_images.push_back(std::move(image));
    }
    m_fileKeys = listedKeys();
    std::vector<NvImageRecord> records;
    records.reserve(m_images.size());
    for (const auto& image : m_images) records.push_back(image->Record());
    WriteNviRecords(m_path, std::move(records), m_format);
}

CPtrBaseBmp* CPtrNVInfo::GetImage(LONG index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_images.size()) return nullptr;
    return m_images[static_cast<std::size_t>(index)].get();
}

LONG CPtrNVInfo::GetCheckLevel() { return m_checkLevel; }

LONG CPtrNVInfo::GetImageCount() { return static_cast<LONG>(m_images.size()); }

LONG CPtrNVInfo::CheckKeyList(const std::string& keyList)
{
    std::vector<LONG> listed;
    for (const auto& image : m_images) listed.push_back(image->GetKey());
    return CompareNvKeyList(keyList, listed);
}

LONG CPtrNVInfo::CreateKey() { return DrawFreeNvKey(listedKeys()); }

CPtrBaseBmp* CPtrNVInfo::FindSameImage(CPtrBaseBmp* bitmap)
{
    auto* wanted = dynamic_cast<CPtrBaseBmpNV*>(bitmap);
    if (!bitmap || !wanted || !(bitmap->GetPrintMethod() & kBmpMethodNv)) return nullptr;
    FILETIME wantedTime{0, 0};
    wanted->GetFileTime(wantedTime);
    for (const auto& image : m_images) {
        FILETIME time{0, 0};
        image->GetFileTime(time);
        if (!plat::equalsNoCase(plat::toUtf16(image->GetFileName()), plat::toUtf16(wanted->GetFileName())) ||
            image->GetAlignment() != wanted->GetAlignment() ||
            image->GetPrintWidth() != bitmap->GetPrintWidth() ||
            image->GetFineFlag() != wanted->GetFineFlag() ||
            image->GetChecksum(1) != wanted->GetChecksum(1) ||
            image->GetChecksum(2) != wanted->GetChecksum(2))
            continue;
        if (m_checkLevel >= 2 && image->GetFileSize() != wanted->GetFileSize()) continue;
        if (m_checkLevel >= 3 &&
            (time.dwLowDateTime != wantedTime.dwLowDateTime ||
             time.dwHighDateTime != wantedTime.dwHighDateTime))
            continue;
        CPtrBmpNV* copy = nullptr;
        const LONG method = image->GetPrintMethod();
        if (method & kBmpMethodRaster)
            copy = new CPtrBmpRasterGraphicsNV(*image);
        else if (method & kBmpMethodColumn)
            copy = new CPtrBmpColumnGraphicsNV(*image);
        else
            return nullptr;
        copy->SetPrintSpeed(bitmap->GetPrintSpeed());
        return copy;
    }
    return nullptr;
}

LONG CPtrNVInfo::IsSharingListLoaded() { return m_sharingLoaded; }

LONG CPtrNVInfo::GetSharingImage(LONG number, PTR_SHARING_NVIMAGE& record)
{
    if (m_sharingLoaded)
        for (const PTR_SHARING_NVIMAGE& e : m_sharing)
            if (e.number == number) {
                record = e;
                return OPOS_SUCCESS;
            }
    return OPOS_E_ILLEGAL;
}

LONG CPtrNVInfo::IsSharedBitmapNumber(LONG number)
{
    if (!m_sharingLoaded) return 0;
    return std::any_of(m_sharing.begin(), m_sharing.end(), [&](const auto& e) { return e.number == number; })
        ? 1
        : 0;
}

void CPtrNVInfo::AddImage(LONG, CPtrBaseBmp* image)
{
    std::unique_ptr<CPtrBaseBmp> owned(image);
    auto* nv = dynamic_cast<CPtrBmpNV*>(image);
    if (!nv) return;
    owned.release();
    m_images.emplace_back(nv);
    save();
}

void CPtrNVInfo::RemoveImages(LONG key)
{
    if (key == -1) {
        m_images.clear();
    } else {
        auto it =
            std::find_if(m_images.begin(), m_images.end(), [&](const auto& i) { return i->GetKey() == key; });
        if (it == m_images.end()) return;
        m_images.erase(it);
    }
    save();
}

}   // namespace printerkit
