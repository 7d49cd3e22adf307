/*
 * Keeps a list of stored images in memory and in one file per device, so that several objects
 * working on the same file keep each other's entries. Construction reads the check level and then
 * the file; adding or removing an image changes the list and writes it back at once. A write takes
 * the file lock, reads the records again, appends those new to this object and stores the whole
 * list. The keys last seen in the file tell a foreign addition from an image removed here.
 */
#include "posprinterlegacy/graphics/CPtrNVInfo.h"

#include "platform/base/Strings.h"
#include "posprinterlegacy/graphics/CPtrBmpNVGraphics.h"

#include <algorithm>
#include <string_view>

namespace posprinterlegacy {

namespace {

constexpr LONG kOptionBmpNvram = 13, kOptionCheckLevel = 25;

}   // namespace

CPtrNVInfo::CPtrNVInfo(const std::u16string& deviceName, printerkit::CPtrBaseProperty** propertyHolder,
                       printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_options(options), m_deviceName(deviceName)
{
    // The level comes first because loading passes it to the record check. Without options it
    // stays at -1.
    if (m_options) m_options->GetOption(kOptionCheckLevel, &m_checkLevel);
    LoadNvInfoFile();
}

CPtrNVInfo::~CPtrNVInfo() = default;

bool CPtrNVInfo::enabled() const
{
    LONG nvram = 0;
    // A null m_options, a failed read or a value other than 1 turns the file handling off; the
    // list then lives in memory alone.
    return m_options && m_options->GetOption(kOptionBmpNvram, &nvram) == 0 && nvram == 1;
}

std::unique_ptr<CPtrBmpNV> CPtrNVInfo::imageFrom(const PTR_NVIMAGE_INFO& r)
{
    // Bit 0x04 is tested first, so a record with both bits becomes a column image: 0x24 gives
    // column, 0x22 raster, and 0x20 alone gives null, which the callers skip.
    if (r.method & 0x04) return std::make_unique<CPtrBmpColumnGraphicsNV>(r, m_propertyHolder, m_rcmdHolder, m_options);
    if (r.method & 0x02) return std::make_unique<CPtrBmpRasterGraphicsNV>(r, m_propertyHolder, m_rcmdHolder, m_options);
    return nullptr;
}

std::set<LONG> CPtrNVInfo::listedKeys() const
{
    std::set<LONG> keys;
    for (const auto& image : m_images) keys.insert(image->GetKeyCode());
    return keys;
}

void CPtrNVInfo::LoadNvInfoFile()
{
    // Emptied before the checks, so a reload with the option off leaves no old images behind.
    m_images.clear();
    if (!enabled()) return;
    m_path = printerkit::NviFilePath(m_deviceName);
    if (m_path.empty()) return;
    printerkit::NviFileLock lock(m_path);
    for (const PTR_NVIMAGE_INFO& r :
         printerkit::ReadNviRecords(m_path, m_checkLevel, m_rcmdHolder ? *m_rcmdHolder : nullptr, kNviFormat))
        if (auto image = imageFrom(r)) m_images.push_back(std::move(image));
    m_fileKeys = listedKeys();
}

void CPtrNVInfo::SaveNvInfoFile()
{
    if (m_path.empty() || !enabled()) return;
    printerkit::NviFileLock lock(m_path);
    // The images another object stored since this one last saw the file stay listed.
    const std::set<LONG> mine = listedKeys();
    for (const PTR_NVIMAGE_INFO& r :
         printerkit::ReadNviRecords(m_path, m_checkLevel, m_rcmdHolder ? *m_rcmdHolder : nullptr, kNviFormat)) {
        // A key in m_fileKeys that is no longer listed was removed here and must not come back.
        // Last seen {5, 9}, 5 removed here, file now {5, 9, 12}: 5 and 9 are skipped and 12 is
        // appended.
        if (m_fileKeys.count(r.key) || mine.count(r.key)) continue;
        if (auto image = imageFrom(r)) m_images.push_back(std::move(image));
    }
    // Must follow the loop, which still compares against the old set.
    m_fileKeys = listedKeys();
    std::vector<PTR_NVIMAGE_INFO> records;
    records.reserve(m_images.size());
    for (const auto& image : m_images) records.push_back(image->Record());
    printerkit::WriteNviRecords(m_path, std::move(records), kNviFormat);
}

CPtrBmpNV* CPtrNVInfo::GetImage(LONG index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_images.size()) return nullptr;
    // The list keeps ownership; the pointer ends with the image's removal or a reload.
    return m_images[static_cast<std::size_t>(index)].get();
}

LONG CPtrNVInfo::GetCheckLevel() { return m_checkLevel; }

LONG CPtrNVInfo::GetImageCount() { return static_cast<LONG>(m_images.size()); }

LONG CPtrNVInfo::MatchKeyCodes(const CStringEx& keyText)
{
    std::vector<LONG> listed;
    for (const auto& image : m_images) listed.push_back(image->GetKeyCode());
    return printerkit::CompareNvKeyList(
        std::string_view(reinterpret_cast<const char*>(keyText.data()), keyText.size()), listed);
}

LONG CPtrNVInfo::NewKeyCode() { return printerkit::DrawFreeNvKey(listedKeys()); }

CPtrBmpNV* CPtrNVInfo::FindRegistered(CPtrBaseBmp* bitmap)
{
    auto* wanted = dynamic_cast<CPtrBmpNV*>(bitmap);
    if (!wanted || !(wanted->GetKind() & kKindNV)) return nullptr;
    const FILETIME wantedTime = wanted->GetFileTime();
    for (const auto& image : m_images) {
        if (!plat::equalsNoCase(plat::toUtf16(image->GetFileName()), plat::toUtf16(wanted->GetFileName())) ||
            image->GetAlignment() != wanted->GetAlignment() || image->GetWidth() != wanted->GetWidth() ||
            image->GetLetterQuality() != wanted->GetLetterQuality() ||
            image->GetChecksum(1) != wanted->GetChecksum(1) || image->GetChecksum(2) != wanted->GetChecksum(2))
            continue;
        // The levels add up: below 2 neither length nor time counts, at 2 the length does, from 3
        // both do.
        if (m_checkLevel >= 2 && image->GetFileLength() != wanted->GetFileLength()) continue;
        // A file rewritten since keeps neither half of its time: both must be equal.
        const FILETIME time = image->GetFileTime();
        if (m_checkLevel >= 3 &&
            (time.dwLowDateTime != wantedTime.dwLowDateTime || time.dwHighDateTime != wantedTime.dwHighDateTime))
            continue;
        CPtrBmpNV* copy = nullptr;
        if (image->GetKind() & 0x02)
            copy = new CPtrBmpRasterGraphicsNV(*image);
        else if (image->GetKind() & 0x04)
            copy = new CPtrBmpColumnGraphicsNV(*image);
        else
            return nullptr;
        // The speed belongs to the new request and takes no part in the comparison above.
        copy->SetPrintSpeed(wanted->GetPrintSpeed());
        return copy;
    }
    return nullptr;
}

void CPtrNVInfo::AddImage(CPtrBmpNV* image)
{
    if (!image) return;
    // The list owns the image from here on.
    m_images.emplace_back(image);
    SaveNvInfoFile();
}

LONG CPtrNVInfo::FindByKey(LONG key) const
{
    const auto it =
        std::find_if(m_images.begin(), m_images.end(), [&](const auto& i) { return i->GetKeyCode() == key; });
    return it == m_images.end() ? -1 : static_cast<LONG>(it - m_images.begin());
}

void CPtrNVInfo::RemoveImages(LONG key)
{
    // Comparing sizes avoids a file write when the key is unknown or the list was empty already.
    const std::size_t before = m_images.size();
    if (key == -1)
        m_images.clear();
    else
        std::erase_if(m_images, [&](const auto& i) { return i->GetKeyCode() == key; });
    if (m_images.size() != before) SaveNvInfoFile();
}

}   // namespace posprinterlegacy
