// The property store's values: model defaults, the device's registry values, sound patterns,
// external fonts, and the character-set lists kept consistent with the code pages in use.
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/CharacterSetLists.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/parts/ServiceManagerQuery.h"
#include "posshared/COposRegistry.h"

#include <algorithm>
#include <string>

namespace printerkit {

using posshared::COposRegistry;

namespace {

std::string narrow(const std::u16string& s) { return plat::toUtf8(s); }
std::u16string wide(const std::string& s) { return plat::toUtf16(s); }

bool openDeviceKey(COposRegistry& reg, const std::u16string& deviceName)
{
    return reg.OpenKey("\\ServiceOPOS", narrow(deviceName).c_str(), 0) == posshared::kRegOk;
}

bool queryNumber(COposRegistry& reg, const char* name, LONG* value)
{
    DWORD v = 0;
    if (reg.QueryDword(name, &v) != posshared::kRegOk) return false;
    *value = static_cast<LONG>(v);
    return true;
}

bool queryText(COposRegistry& reg, const char* name, std::u16string* text)
{
    std::string t;
    if (reg.QueryString(name, t) != posshared::kRegOk) return false;
    *text = wide(t);
    return true;
}

// The items of a comma-separated list, as their texts.
std::vector<std::u16string> splitItems(const std::u16string& text)
{
    std::vector<std::u16string> items;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(u',', start);
        items.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    return items;
}

std::u16string joinNumbers(const std::vector<LONG>& items, size_t count)
{
    std::u16string text;
    for (size_t i = 0; i < count && i < items.size(); ++i) {
        if (i) text += u',';
        text += wide(std::to_string(items[i]));
    }
    return text;
}

std::u16string decimal(LONG n) { return wide(std::to_string(n)); }

}   // namespace

LONG CPtrCommonProperty::IsPortServiceInstalled()
{
    ServiceManagerQuery* q = GetServiceManagerQuery();
    if (!q || !q->Connect()) return 1;
    return q->OpenService(u"TALVO_Link_Hub_Service") ? 1 : 0;
}

LONG CPtrCommonProperty::InitProperties(const std::u16string& deviceName)
{
    m_errorString.clear();
    m_fontTypefaceList.clear();
    m_asyncMode = m_errorStation = m_flagWhenIdle = m_cartridgeNotify = 0;
    m_characterSet = m_unicode == 1 ? 997 : 437;
    m_mapMode = m_errorLevel = m_rotateSpecial = 1;
    m_pageModeStation = m_capConcurrentPageMode = 0;
    m_capConcurrentJrnRec = 1;
    m_capConcurrentJrnSlp = m_capConcurrentRecSlp = 0;
    m_capCoverSensor = m_capTransaction = 1;
    m_capCharacterSetDevice = m_capCharacterSetReported = 10;
    static constexpr LONG kDevice[16] = {1, 37, 1, 3, 1, 0, 1, 0, 1, 384000, 1, 0, 0, 0, 0, 0};
    // 0x10005 has no model default: it keeps what it had (0 unless a model or the registry set it).
    for (int i = 0; i < 16; ++i)
        if (i != 5) m_device1[i] = kDevice[i];
    m_characterSetList = m_unicode == 1 ? u"437,850,858,860,863,865,997,998" : u"437,850,858,860,863,865,998";
    m_internationalList = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,96";
    m_multilingualFontItems.clear();

    m_stationCreationFailed = false;
    for (LONG i = 0; i < m_form.stations; ++i) {
        if (!StationMissing(i)) continue;
        std::unique_ptr<CPtrStCommonProperty> st = MakeStation(i);
        if (!st) {
            m_stationCreationFailed = true;
            return 0;
        }
        SetStation(i, std::move(st));
    }
    for (auto& s : m_stations)
        if (s) s->Initialise(deviceName);
    if (m_externalFonts == 1 && m_multilingual == 0)
        for (auto& s : m_stations)
            if (s) s->SetupExFonts(deviceName, m_externalFontCount);
    return 1;
}

std::unique_ptr<CPtrStCommonProperty> CPtrCommonProperty::MakeStation(LONG index)
{
    return std::unique_ptr<CPtrStCommonProperty>(new (std::nothrow) CPtrStCommonProperty(index));
}

LONG CPtrCommonProperty::ReadRegistrySettings(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    {
        COposRegistry reg;
        if (!openDeviceKey(reg, deviceName)) return 0;
        LONG v = 0;
        if (queryNumber(reg, "ExFontCount", &v)) m_externalFontCount = v;
        m_externalFonts = m_externalFontCount >= 1 ? 1 : 0;
        if (queryNumber(reg, "OptionBitmapGradation", &v)) m_bitmapGradation = v;
        if (m_bitmapGradation != 0)
            m_bitmapPrintingType = queryNumber(reg, "OptionBitmapPrintingType", &v) ? v : 0;
        m_soundMelody = queryNumber(reg, "OptionSoundMelody", &v) ? v : 0;
        if (m_soundMelody & 1) ReadSoundPatterns(deviceName);
        std::u16string font;
        m_multilingual = 0;
        if (queryText(reg, "OptionMultilingualFont", &font)) {
            const std::u16string f = plat::toUpper(font);
            m_multilingual = f == u"VIETNAMESE" || f == u"THAI 3 PASS" || f == u"THAI 1 PASS" ? 1 : 0;
        }
        if (queryNumber(reg, "OptionSlipPaperType", &v) && v != 0) {
            m_slipPaperTypeOn = 1;
            m_slipPaperType = v;
        } else {
            m_slipPaperTypeOn = 0;
            m_slipPaperType = 0;
        }
        m_highQualityImage = queryNumber(reg, "HighQualityImagePrint", &v) ? v : -1;
    }
    InitProperties(deviceName);
    ReadCapabilities(deviceName);
    if (m_externalFonts == 1) MergeStationCharacterSetLists();
    rebuildCharacterSetArray();
    m_internationalCount = ParseNumberListAlloc(m_internationalList, m_internationalArray);
    if (m_externalFonts == 1) ApplyExtendedFontCharacterSet();
    CheckStationCapabilities();

    const size_t slash = deviceName.find_last_of(u'\\');
    m_deviceName = plat::toUpper(slash == std::u16string::npos ? deviceName : deviceName.substr(slash + 1));
    if (!m_stateEvent) {
        const std::u16string name = m_deviceName + u":State";
        m_stateEvent = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    }
    return 0;
}

void CPtrCommonProperty::rebuildCharacterSetArray()
{
    ParseNumberListAlloc(m_characterSetList, m_characterSetArray);
}

void CPtrCommonProperty::SetModelCharacterSetList(const std::u16string& list)
{
    m_characterSetList = list;
    rebuildCharacterSetArray();
}

void CPtrCommonProperty::SetSingleByteCharacterSets(const std::u16string& singleByte,
                                                    const std::u16string& singleByteUnicode,
                                                    const std::u16string& international)
{
    std::lock_guard guard(m_lock);
    const LONG unicode = GetUnicodeFunction();
    if (unicode == 1) {
        SetModelCharacterSetList(singleByteUnicode);
        SetPropertyNumber(pid::CharacterSet, 997, -1, 1);
        SetReportedCapCharacterSet(997);
    } else {
        SetModelCharacterSetList(singleByte);
        SetReportedCapCharacterSet(998);
    }
    SetPropertyString(pid::InternationalList, international, -1, 1);
    SetPropertyNumber(pid::CapMapCharacterSet, unicode != 0 ? 1 : 0, -1, 1);
}

void CPtrCommonProperty::SetMultiByteCharacterSets(const std::u16string& multiByte, KanjiReport report)
{
    std::lock_guard guard(m_lock);
    SetModelCharacterSetList(multiByte);
    SetPropertyNumber(pid::CharacterSet, 932, -1, 1);
    SetPropertyNumber(pid::CapCharacterSet, 11, -1, 1);
    const bool unicode = report == KanjiReport::UnlessUnicode && GetUnicodeFunction() == 1;
    SetReportedCapCharacterSet(unicode ? 997 : 11);
}

void CPtrCommonProperty::SetMultilingualLists(const std::u16string& multiByte, const std::u16string& international)
{
    const bool unicode = GetUnicodeFunction() == 1;
    m_lists.normal = m_lists.normalExternal = multiByte;
    m_lists.multilingual = unicode ? lists::kMultilingualUnicode : lists::kMultilingual;
    m_lists.thai = lists::kThai;
    m_lists.normalInternational = international;
    m_lists.multilingualInternational = lists::kMultilingualInternational;
}

void CPtrCommonProperty::SetTwoFontThaiLines()
{
    static constexpr LONG kThaiLines[2][4] = {{36, 15, 24, 7}, {27, 12, 17, 6}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) m_lineAdjust[r][c] = kThaiLines[r][c];
}

void CPtrCommonProperty::ReadCapabilities(const std::u16string& deviceName)
{
    COposRegistry reg;
    if (!openDeviceKey(reg, deviceName)) return;
    LONG v = 0;
    if (!queryNumber(reg, "Custom", &v) || v == 0) return;
    if (queryNumber(reg, "CharacterSet", &v)) m_characterSet = v;
    if (queryNumber(reg, "CapConcurrent", &v)) {
        m_capConcurrentJrnRec = v & 1;
        m_capConcurrentJrnSlp = (v >> 1) & 1;
        m_capConcurrentRecSlp = (v >> 2) & 1;
    }
    if (queryNumber(reg, "CapCoverSensor", &v)) m_capCoverSensor = v ? 1 : 0;
    if (queryNumber(reg, "CapCharacterSet", &v)) m_capCharacterSetDevice = v;
    if (queryNumber(reg, "CapTransaction", &v)) m_capTransaction = v ? 1 : 0;
    std::u16string text;
    if (queryText(reg, "FontTypefaceList", &text)) m_fontTypefaceList = text;
    if (queryText(reg, "CharacterSetList", &text)) m_characterSetList = text;
    static const char* const kDeviceValues[] = {"DeviceIDType",
                                                "DeviceID",
                                                "CapASB",
                                                "CapSycType",
                                                "CapLanguage",
                                                "CapSetPowerNotify",
                                                "CapMaintenanceCounter",
                                                "CapFlashBmpSize",
                                                "CapFirmVersionID"};
    for (size_t i = 0; i < std::size(kDeviceValues); ++i)
        if (queryNumber(reg, kDeviceValues[i], &v)) m_device1[i] = v;
}

void CPtrCommonProperty::ReadSoundPatterns(const std::u16string& deviceName)
{
    COposRegistry reg;
    if (!openDeviceKey(reg, deviceName)) return;
    LONG count = 0;
    std::u16string lengths, ids;
    const bool ok = queryNumber(reg, "OptionSoundPatternCount", &count) && count >= 1 &&
        queryText(reg, "OptionSoundPatternLengthList", &lengths) &&
        queryText(reg, "OptionSoundPatternIDList", &ids) &&
        splitItems(lengths).size() == static_cast<size_t>(count) &&
        splitItems(ids).size() == static_cast<size_t>(count);
    if (ok) {
        m_soundPatternCount = count;
        ParseNumberListAlloc(lengths, m_soundLengths);
        ParseNumberListAlloc(ids, m_soundIds);
        return;
    }
    m_soundPatternCount = 0;
    FreeNumberList(m_soundLengths);
    FreeNumberList(m_soundIds);
    m_soundMelody = 0;
}

LONG CPtrCommonProperty::GetSoundPatternLength(LONG patternId)
{
    const size_t n = std::min({static_cast<size_t>(std::max<LONG>(m_soundPatternCount, 0)), m_soundIds.size(),
                               m_soundLengths.size()});
    for (size_t i = 0; i < n; ++i)
        if (m_soundIds[i] == patternId) return m_soundLengths[i];
    return 0;
}

// Lists are compared item by item: a code page is one whole item, never part of another number.
void CPtrCommonProperty::ReplaceMultiByteCodePage(LONG codePage)
{
    if (codePage == m_currentMultiByteCodePage) return;
    if (m_multilingual) {
        m_characterSet = codePage;
        m_currentMultiByteCodePage = codePage;
        return;
    }
    // The first service always replaces the entry 932; with replaceLastMultiByteCodePage the code
    // page set last, so that a second change finds the entry the first one made.
    const LONG replaced = m_form.replaceLastMultiByteCodePage ? m_currentMultiByteCodePage : 932;
    const std::u16string replacedText = decimal(replaced);
    std::vector<std::u16string> items = splitItems(m_characterSetList);
    for (auto& item : items)
        if (item == replacedText) item = decimal(codePage);
    std::u16string list;
    for (size_t i = 0; i < items.size(); ++i) list += (i ? u"," : u"") + items[i];
    m_characterSetList = list;
    const size_t entries = m_characterSetArray.empty() ? 0 : m_characterSetArray.size() - 1;
    for (size_t i = 0; i < entries; ++i)
        if (m_characterSetArray[i] == replaced) {
            m_characterSetArray[i] = codePage;
            break;
        }
    m_characterSet = codePage;
    m_currentMultiByteCodePage = codePage;
}

void CPtrCommonProperty::SwitchMultilingualCharacterSets(LONG on)
{
    FreeNumberList(m_characterSetArray);
    std::u16string list = m_characterSetList;
    if (!on) {
        list = m_externalFonts == 1 ? m_lists.normalExternal : m_lists.normal;
        m_currentMultiByteCodePage = 932;
        m_characterSet = 932;
        m_capMapCharacterSet = 0;
        m_capCharacterSetReported = 11;
    } else if (m_thaiNumber != 0 && m_multilingualFontName != u"VIETNAMESE") {
        // Thai fonts other than the one-pass kind leave the list as it is (and CharacterSet).
        if (m_thaiNumber == 1) {
            list = m_lists.thai;
            m_characterSet = 874;
            m_capMapCharacterSet = 0;
            m_capCharacterSetReported = 11;
        }
    } else {
        list = m_lists.multilingual;
        if (m_unicode == 1) {
            m_capMapCharacterSet = 1;
            m_characterSet = 997;
            m_capCharacterSetReported = 997;
        } else {
            m_characterSet = 437;
            m_capMapCharacterSet = 0;
            m_capCharacterSetReported = 11;
        }
    }
    ParseNumberListAlloc(list, m_characterSetArray);
    m_characterSetList = list;
    m_multilingual = on;
}

void CPtrCommonProperty::SwitchInternationalSetList(LONG on)
{
    const std::u16string text = on ? m_lists.multilingualInternational : m_lists.normalInternational;
    m_internationalCount = ParseNumberListAlloc(text, m_internationalArray);
    m_internationalList = text;
    m_multilingual = on;
}

void CPtrCommonProperty::MergeStationCharacterSetLists()
{
    std::vector<LONG> lists[3];
    LONG counts[3] = {0, 0, 0};
    for (LONG i = 0; i < 3; ++i) {
        CPtrStCommonProperty* st = Station(i);
        const std::u16string text = st ? st->MakeCharacterSetList(m_characterSetList) : std::u16string();
        if (!text.empty()) counts[i] = ParseNumberListAlloc(text, lists[i]);
    }
    const LONG extra = m_capCharacterSetDevice == 11 ? 1 : 0;
    std::vector<LONG> merged(static_cast<size_t>(counts[0] + counts[1] + counts[2] + extra), 0);
    LONG count = 0;
    for (LONG i = 0; i < 3; ++i) MergeNumberLists(merged, count, lists[i], counts[i]);
    if (extra == 1 &&
        std::find(merged.begin(), merged.begin() + count, m_characterSet) == merged.begin() + count)
        merged[static_cast<size_t>(count++)] = m_characterSet;
    if (m_form.sortMergedCharacterSets) std::sort(merged.begin(), merged.begin() + count);
    m_characterSetList = joinNumbers(merged, static_cast<size_t>(count));
    m_lists.normalExternal = m_characterSetList;
}

LONG CPtrCommonProperty::ParseNumberListAlloc(const std::u16string& text, std::vector<LONG>& array)
{
    FreeNumberList(array);
    const std::string t = narrow(text);
    const LONG capacity = CPtrMisc::ParseNumberList(t.c_str(), 0, nullptr);
    if (capacity <= 0) {
        array.assign(2, 0);
        return 1;
    }
    array.assign(static_cast<size_t>(capacity), 0);
    CPtrMisc::ParseNumberList(t.c_str(), capacity, array.data());
    return capacity - 1;
}

void CPtrCommonProperty::FreeNumberList(std::vector<LONG>& array)
{
    array.clear();
    array.shrink_to_fit();
}

void CPtrCommonProperty::MergeNumberLists(std::vector<LONG>& target, LONG& targetCount,
                                          const std::vector<LONG>& source, LONG sourceCount)
{
    const size_t n = std::min(static_cast<size_t>(std::max<LONG>(sourceCount, 0)), source.size());
    if (n == 0) return;
    auto append = [&](LONG item) {
        if (static_cast<size_t>(targetCount) >= target.size())
            target.resize(static_cast<size_t>(targetCount) + 1, 0);
        target[static_cast<size_t>(targetCount++)] = item;
    };
    if (targetCount == 0) {
        for (size_t i = 0; i < n; ++i) append(source[i]);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        if (std::find(target.begin(), target.begin() + targetCount, source[i]) ==
            target.begin() + targetCount)
            append(source[i]);
}

LONG CPtrCommonProperty::ReplaceCharacterSetInList(LONG oldSet, LONG newSet)
{
    std::vector<std::u16string> items = splitItems(m_characterSetList);
    const std::u16string from = decimal(oldSet);
    size_t hits = 0;
    for (auto& item : items)
        if (item == from) {
            item = decimal(newSet);
            ++hits;
        }
    if (hits != 1) return oldSet;
    std::u16string copy;
    for (size_t i = 0; i < items.size(); ++i) copy += (i ? u"," : u"") + items[i];
    std::vector<LONG> array;
    const LONG count = ParseNumberListAlloc(copy, array);
    for (LONG i = 0; i < count; ++i)
        for (LONG j = count - 1; j > i; --j)
            if (array[static_cast<size_t>(j)] < array[static_cast<size_t>(j - 1)])
                std::swap(array[static_cast<size_t>(j)], array[static_cast<size_t>(j - 1)]);
    m_characterSetArray = array;
    m_characterSetList = joinNumbers(array, static_cast<size_t>(count));
    return newSet;
}

void CPtrCommonProperty::ApplyExtendedFontCharacterSet()
{
    LONG cs = -1;
    for (LONG i = 0; i < 3 && cs == -1; ++i)
        if (CPtrStCommonProperty* st = Station(i)) cs = st->GetFontCodePage();
    if (cs == -1) return;
    SetCharacterSet(cs, 0);
}

}   // namespace printerkit
