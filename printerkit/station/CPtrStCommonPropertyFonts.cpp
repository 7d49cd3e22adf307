// The station store's fonts: the metrics of its cells, the registered extra fonts of the device
// key ("ExFont..."), the per-station overrides under "Custom", the slip's rotate and endorsement
// font options, and the lists that follow from the fonts.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationUnits.h"
#include "printerkit/station/StationIds.h"
#include "posshared/COposRegistry.h"

#include <algorithm>
#include <iterator>

namespace printerkit {

using namespace plat::opos;
using posshared::COposRegistry;

namespace {

// Registry names and number lists are handled as UTF-8, while the store keeps its texts as UTF-16;
// queryText converts back the other way.
std::string narrow(const std::u16string& s) { return plat::toUtf8(s); }

bool openDeviceKey(COposRegistry& reg, const std::u16string& deviceName)
{
    // The temporary UTF-8 string lives until the full expression ends, so the pointer stays valid
    // for the whole call. Any result other than kRegOk counts as "no key", and each loader then
    // leaves its values as they were.
    return reg.OpenKey("\\ServiceOPOS", narrow(deviceName).c_str(), 0) == posshared::kRegOk;
}

bool queryDword(COposRegistry& reg, const std::string& name, DWORD* value)
{
    // Callers must test the result before they use the value: a missing name and a failed read
    // both give false.
    return reg.QueryDword(name.c_str(), value) == posshared::kRegOk;
}

bool queryText(COposRegistry& reg, const std::string& name, std::u16string* text)
{
    std::string t;
    // The caller's text is written only after a successful read, so a text left from an earlier
    // query survives a failed one.
    if (reg.QueryString(name.c_str(), t) != posshared::kRegOk) return false;
    *text = plat::toUtf16(t);
    return true;
}

// The per-station value overrides in reading order, and the station value each sets (-1: none;
// no part reads a raster colour size).
struct CustomName {
    // The name without its station prefix: "DpiX" is read as "RecDpiX", "SlpDpiX" or "JrnDpiX".
    const char* name;
    // LoadStationOverrides uses the id as a direct index through Maker(), which checks no range,
    // so a row may hold only a maker id (0x40000 + k, k below kMakerValues) or -1.
    LONG id;
};
constexpr CustomName kCustomNames[] = {
    {"DpiX", stid::DpiX},
    {"DpiY", stid::DpiY},
    {"BasePitchX", stid::BasePitchX},
    {"BasePitchY", stid::BasePitchY},
    {"LineWidthMax", stid::LineWidthMax},
    {"LfMin", stid::LfMin},
    {"LfMax", stid::LfMax},
    {"LfDpi", stid::LfDpi},
    {"UnderlineMax", stid::UnderlineMax},
    {"ReverseFeedMax", stid::ReverseFeedMax},
    {"ReverseVideo", stid::ReverseVideo},
    {"Shade", stid::Shade},
    {"Barcode", stid::Barcode},
    {"PageMax", stid::PageMax},
    {"Bitmap", stid::Bitmap},
    {"BmpDownloadX", stid::BmpDownloadX},
    {"BmpDownloadY", stid::BmpDownloadY},
    {"BmpDownloadXY", stid::BmpDownloadXY},
    {"BmpRasterX", stid::BmpRasterX},
    {"BmpRasterY", stid::BmpRasterY},
    {"BmpRasterColorX", -1},
    {"BmpRasterColorY", -1},
    {"BmpVariableX", stid::BmpVariableX},
    {"BmpVariableY", stid::BmpVariableY},
    {"BmpQualityDpiX", stid::BmpQualityDpiX},
    {"BmpQualityDpiY", stid::BmpQualityDpiY},
    {"BmpSpeedDpiX", stid::BmpSpeedDpiX},
    {"BmpSpeedDpiY", stid::BmpSpeedDpiY},
    {"DBmpQualityDpiX", stid::DBmpQualityDpiX},
    {"DBmpQualityDpiY", stid::DBmpQualityDpiY},
    {"DBmpSpeedDpiX", stid::DBmpSpeedDpiX},
    {"DBmpSpeedDpiY", stid::DBmpSpeedDpiY},
    {"Head", stid::Head},
    {"Cutter", stid::Cutter},
    {"HeadToCutter", stid::HeadToCutter},
    {"StampToCutter", stid::StampToCutter},
    {"BaseLine", stid::BaseLine},
    {"Paper", stid::Paper},
    {"ValidationPrintLen", stid::ValidationPrintLen},
    {"Else", stid::Else},
};

// The font metrics "Custom" sets in every cell, packed three decimal digits per cell.
constexpr const char* kMetricNames[] = {"CharWidth",   "CharHeight", "CharType", "WCharWidth",
                                        "WCharHeight", "WCharType",  "WidthMax", "HeightMax"};

// <St>Capability, bit by bit from bit 0.
constexpr LONG kCapabilityBits[] = {
    stid::Cap2Color,
    stid::CapBarCode,
    stid::CapBitmap,
    stid::CapBold,
    stid::CapDhigh,
    stid::CapDwide,
    stid::CapDwideDhigh,
    stid::CapEmptySensor,
    stid::CapSlpFullslip,
    stid::CapItalic,
    stid::CapLeft90,
    stid::CapNearEndSensor,
    stid::CapRecPapercut,
    stid::CapPresent,
    stid::CapRight90,
    stid::CapRotate180,
    stid::CapRecStamp,
    stid::CapUnderline,
    stid::CapSlpBothSidesPrint,
};

// The values IsValidExFont accepts in ExFontRegistered. Kinds 1 to 3 stand for font kinds 0 to 2;
// 64 and 65 are the ones whose code pages the store also offers straight from the registered
// records.
constexpr LONG kRegisteredKinds[] = {1, 2, 3, 64, 65, 128, 129};
constexpr LONG kOwnCodePageKind1 = 64;   // reported as character set 255
constexpr LONG kOwnCodePageKind2 = 65;   // reported as character set 254

bool isRegisteredKind(LONG kind)
{
    return std::find(std::begin(kRegisteredKinds), std::end(kRegisteredKinds), kind) !=
        std::end(kRegisteredKinds);
}

const char* stationPrefix(LONG station)
{
    // A station outside 0 to 2 has no prefix, and LoadStationOverrides then reads no override at
    // all.
    switch (station) {
    case 0: return "Rec";
    case 1: return "Slp";
    case 2: return "Jrn";
    default: return nullptr;
    }
}

// The record and word a font metric id names; false for the read-only and default-cell ids.
bool metricWord(LONG id, bool* dual, size_t* word)
{
    // Both outputs are set only when true is returned; on false they keep the caller's values.
    switch (id) {
    case stid::FontCellWidth: *dual = false, *word = kCellWidth; return true;
    case stid::FontCellHeight: *dual = false, *word = kCellHeight; return true;
    case stid::FontCharType: *dual = false, *word = kCharType; return true;
    case stid::FontDualCellWidth: *dual = true, *word = kCellWidth; return true;
    case stid::FontDualCellHeight: *dual = true, *word = kCellHeight; return true;
    case stid::FontDualCharType: *dual = true, *word = kCharType; return true;
    case stid::FontWidthMax: *dual = false, *word = kWidthMax; return true;
    case stid::FontHeightMax: *dual = false, *word = kHeightMax; return true;
    default: return false;
    }
}

void putMetric(FontCell* a, FontCell* b, LONG id, LONG value)
{
    bool dual = false;
    size_t word = 0;
    if (!metricWord(id, &dual, &word)) return;
    // The two maxima belong to the cell as a whole, so they go into both records. Every other
    // metric goes to the single or the dual record alone.
    if (id == stid::FontWidthMax || id == stid::FontHeightMax) {
        (*a)[word] = (*b)[word] = value;
        return;
    }
    (dual ? *b : *a)[word] = value;
}

// Characters per line of a cell; a cell without width counts none.
LONG charsPerLine(LONG factor, LONG lineWidth, LONG cellWidth)
{
    // The product is formed in 64 bits because factor times line width could overflow a LONG; the
    // division then drops the remainder. With factor 1 and a line of 576 dots, a 12-dot cell gives
    // 48 and a 17-dot cell gives 33.
    return cellWidth == 0 ? 0 : static_cast<LONG>(static_cast<long long>(factor) * lineWidth / cellWidth);
}

}   // namespace

LONG CPtrStCommonProperty::LoadCustomValues(const std::u16string& deviceName)
{
    return LoadStationOverrides(deviceName, CustomRequired::Yes, MetricsTo::EveryFont);
}

LONG CPtrStCommonProperty::LoadStationOverrides(const std::u16string& deviceName, CustomRequired customNeeded,
                                                MetricsTo metrics)
{
    // Station classes that call this directly can take the overrides without "Custom" being set;
    // LoadCustomValues insists on it. Values absent from the key leave the table's values in
    // place, so the table has to be applied first.
    const bool requireCustom = customNeeded == CustomRequired::Yes;
    const bool metricsToCurrentFont = metrics == MetricsTo::CurrentFont;
    COposRegistry reg;
    if (!openDeviceKey(reg, deviceName)) return 0;
    DWORD custom = 0;
    if (requireCustom && (!queryDword(reg, "Custom", &custom) || custom == 0)) return 0;
    const char* prefix = stationPrefix(m_station);
    if (!prefix) return 0;
    const std::string st = prefix;
    for (const CustomName& n : kCustomNames) {
        DWORD v = 0;
        // The id test matters for the raster colour rows: their -1 would otherwise index far
        // outside m_maker.
        if (queryDword(reg, st + n.name, &v) && n.id >= 0) Maker(n.id) = static_cast<LONG>(v);
    }
    // The metric id is computed from the name's position, so the eight ids from
    // stid::FontCellWidth on must run in the order of kMetricNames. Inserting a name in the middle
    // would shift all later ones to the wrong metric.
    for (size_t i = 0; i < std::size(kMetricNames); ++i) {
        DWORD v = 0;
        if (!queryDword(reg, st + kMetricNames[i], &v)) continue;
        // The same registry value is read in two ways: SetFontMetric takes it whole for the
        // current font, while SetAllFontsMetric splits it into three-digit groups.
        if (metricsToCurrentFont)
            SetFontMetric(stid::FontCellWidth + static_cast<LONG>(i), static_cast<LONG>(v));
        else
            SetAllFontsMetric(stid::FontCellWidth + static_cast<LONG>(i), v);
    }
    DWORD caps = 0;
    if (queryDword(reg, st + "Capability", &caps)) ApplyCapabilityBits(caps);
    std::u16string text;
    // The bar code rotation list is looked up only when the key also replaces the
    // characters-per-line list. Both texts are stored directly, without SetPropertyString, so no
    // derived value changes here.
    if (queryText(reg, st + "LineCharsList", &text)) {
        m_lineCharsList = text;
        if (queryText(reg, st + "BarCodeRotationList", &text)) m_barCodeRotationList = text;
    }
    return 1;
}

void CPtrStCommonProperty::ApplyCapabilityBits(DWORD mask)
{
    // The mask is complete, not additive: a clear bit sets its capability to 0. Mask 0x2002 has
    // bits 1 and 13, so CapBarCode and CapPresent become 1 and the other listed capabilities 0.
    // Bits above the table's last entry are ignored.
    for (size_t bit = 0; bit < std::size(kCapabilityBits); ++bit)
        AssignNumber(kCapabilityBits[bit], (mask >> bit) & 1 ? 1 : 0);
}

void CPtrStCommonProperty::SetAllFontsMetric(LONG id, DWORD packed)
{
    // The lowest three digits belong to the first cell. For CharWidth 17012 the first cell gets
    // 17012 % 1000 = 12, the second 17, and every further cell 0, because nothing is left of the
    // number.
    for (auto& font : m_fonts) {
        const LONG component = static_cast<LONG>(packed % 1000);
        packed /= 1000;
        FontCell a{}, b{};
        // The metrics are read, changed in one word and written back, so the other words survive.
        // The cell guards each call but not the pair; the lock held around the store's calls keeps
        // the two together.
        font->GetMetrics(&a, &b);
        putMetric(&a, &b, id, component);
        font->SetMetrics(a, b);
    }
}

void CPtrStCommonProperty::SetFontMetric(LONG id, LONG value)
{
    // FontIndex may lie outside FontList, for example while the list is empty; the value is then
    // dropped without an error.
    const LONG index = Runtime(stid::FontIndex);
    if (index < 0 || static_cast<size_t>(index) >= m_fonts.size()) return;
    CPtrFont& font = *m_fonts[static_cast<size_t>(index)];
    FontCell a{}, b{};
    font.GetMetrics(&a, &b);
    putMetric(&a, &b, id, value);
    font.SetMetrics(a, b);
}

LONG CPtrStCommonProperty::GetFontMetric(LONG id)
{
    // Every id from DefaultFontWidth upward is taken as a default-cell id, so a new metric id for
    // the current font must be numbered below it.
    if (id >= stid::DefaultFontWidth) return GetDefaultFontMetric(id);
    const CPtrFont* font = currentFont();
    if (!font) return 0;
    FontCell a{}, b{};
    font->GetMetrics(&a, &b);
    // FontKind is answered here because metricWord leaves it out, which keeps it read-only for the
    // setters that go through putMetric.
    if (id == stid::FontKind) return a[kFontKind];
    bool dual = false;
    size_t word = 0;
    if (!metricWord(id, &dual, &word)) return 0;
    return (dual ? b : a)[word];
}

LONG CPtrStCommonProperty::GetDefaultFontMetric(LONG id)
{
    const bool first = id == stid::DefaultFontWidth || id == stid::DefaultFontHeight;
    const size_t word =
        id == stid::DefaultFontWidth || id == stid::DefaultFont2Width ? kCellWidth : kCellHeight;
    const CPtrFont* font = first ? m_defaultFont.get() : m_defaultFont2.get();
    FontCell a{};
    if (font) font->GetMetrics(&a, nullptr);
    // A zero in the default cell counts as "not given". The first cell of kind 0 in FontList then
    // supplies the value, and without such a cell the result is 0.
    if (font && a[word] != 0) return a[word];
    for (const auto& f : m_fonts) {
        f->GetMetrics(&a, nullptr);
        if (a[kFontKind] == 0) return a[word];
    }
    return 0;
}

LONG CPtrStCommonProperty::SetupExFonts(const std::u16string& deviceName, LONG count)
{
    // The font count and records of an earlier call stay untouched when the station is not
    // present.
    if (Number(stid::CapPresent) == 0) return -1;
    m_exFonts.assign(static_cast<size_t>(std::max<LONG>(count, 0)), ExFont{});
    // The result of this method is 0 even when the fonts could not be read; the caller learns that
    // from ExFontCount() being -1. FontList is then left as it was, whereas a good read rebuilds
    // it even if no record was for this station.
    m_exFontCount = LoadExFonts(deviceName, count);
    if (m_exFontCount == -1)
        m_exFonts.clear();
    else
        RebuildFontList();
    return 0;
}

LONG CPtrStCommonProperty::LoadExFonts(const std::u16string& deviceName, LONG count)
{
    COposRegistry reg;
    if (!openDeviceKey(reg, deviceName)) return -1;
    static constexpr const char* kLists[] = {"ExFontWidth",    "ExFontHeight",     "ExFontBaseLine",
                                             "ExFontLineFeed", "ExFontRegistered", "ExFontCodePage",
                                             "ExFontStation"};
    std::vector<LONG> lists[std::size(kLists)];
    LONG result = 0;
    for (size_t i = 0; i < std::size(kLists); ++i) {
        std::u16string text;
        // The seven lists are parallel columns, so each must hold exactly count numbers. With
        // count 2, an ExFontWidth of three numbers rejects the whole set.
        if (!queryText(reg, kLists[i], &text) || ParseValueList(text, &lists[i]) != count) {
            result = -1;
            break;
        }
    }
    if (result == 0) {
        for (ExFont& f : m_exFonts) ClearExFontRecord(&f);
        m_exFonts.clear();
        for (LONG i = 0; i < count; ++i) {
            const size_t k = static_cast<size_t>(i);
            ExFont f{lists[0][k], lists[1][k], lists[2][k], lists[3][k],
                     lists[4][k], lists[5][k], lists[6][k]};
            // The check comes before the station filter, so one bad record rejects every font,
            // even when that record is meant for another station. Records already kept are cleared
            // by SetupExFonts when it sees -1.
            if (!IsValidExFont(f)) {
                result = -1;
                break;
            }
            if (IsForThisStation(f.station)) {
                // From here on the field holds the station number and no longer the mask from the
                // registry, so IsForThisStation must not be applied to a kept record.
                f.station = m_station;
                m_exFonts.push_back(f);
                ++result;
            }
        }
    }
    for (auto& list : lists) FreeValueList(&list);
    return result;
}

LONG CPtrStCommonProperty::ParseValueList(const std::u16string& text, std::vector<LONG>* values)
{
    const std::string t = narrow(text);
    // The first call, without a buffer, only asks for the needed length; the second fills the
    // values. That length includes the terminating 0 and so must be at least 1, which pop_back
    // relies on.
    const LONG capacity = units::ParseNumberList(t.c_str(), 0, nullptr);
    values->assign(static_cast<size_t>(capacity), 0);
    units::ParseNumberList(t.c_str(), capacity, values->data());
    values->pop_back();   // the terminating 0
    return static_cast<LONG>(values->size());
}

void CPtrStCommonProperty::FreeValueList(std::vector<LONG>* values)
{
    values->clear();
    values->shrink_to_fit();
}

LONG CPtrStCommonProperty::IsForThisStation(LONG stationMask)
{
    // The mask bits do not follow the station numbers: 6 (2 + 4) means receipt and slip, 1 the
    // journal alone. Bit 8 passes IsValidExFont but selects no station, so such a record is
    // skipped without failing the load.
    static constexpr LONG kMaskOf[] = {2, 4, 1};   // receipt, slip, journal
    if (m_station < 0 || m_station > 2) return 0;
    return (stationMask & kMaskOf[m_station]) != 0 ? 1 : 0;
}

LONG CPtrStCommonProperty::IsValidExFont(const ExFont& f)
{
    // The line feed limit comes from the station's LfMax, so the table and any override of that
    // value must be in place before SetupExFonts runs. A font 24 dots high needs a line feed from
    // 24 up to LfMax.
    const bool ok = f.width >= 8 && f.width <= 32 && f.height >= 8 && f.height <= 32 && f.baseLine >= 1 &&
        f.baseLine <= 32 && f.lineFeed >= f.height && f.lineFeed <= Maker(stid::LfMax) && f.codePage >= 0 &&
        f.codePage <= 65535 && isRegisteredKind(f.registered) && (f.station & 0xF) != 0;
    return ok ? 1 : 0;
}

void CPtrStCommonProperty::ClearExFontRecord(ExFont* font) { *font = ExFont{}; }

LONG CPtrStCommonProperty::RegisteredKindToFontKind(LONG kind)
{
    // The registered kinds count from 1 and the font kinds from 0; the other accepted kinds have
    // no font kind and give -1.
    switch (kind) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    default: return -1;
    }
}

void CPtrStCommonProperty::CopyExFontToMetrics(const ExFont& font, FontCell* single, FontCell* dual)
{
    (*single)[kCellWidth] = font.width;
    (*single)[kCellHeight] = font.height;
    // Base line, code page and registered kind go to both records, but the dual record keeps its
    // own width and height. The line feed is not part of a cell: RebuildFontList applies it as the
    // line spacing.
    for (FontCell* c : {single, dual}) {
        (*c)[kRegisteredKind] = font.registered;
        (*c)[kFontBaseLine] = font.baseLine;
        (*c)[kFontCodePage] = font.codePage;
    }
}

void CPtrStCommonProperty::RebuildFontList()
{
    // Works on copies of the cells, because FontList is emptied and refilled in a new order
    // further down.
    std::vector<CellRow> cells(m_fonts.size());
    for (size_t i = 0; i < m_fonts.size(); ++i) m_fonts[i]->GetMetrics(&cells[i].single, &cells[i].dual);
    const LONG lineWidth = Number(stid::LineWidth);
    bool matched = false;
    LONG targetChars = 0, targetFeed = 0;
    for (const ExFont& f : m_exFonts) {
        const LONG kind = RegisteredKindToFontKind(f.registered);
        for (CellRow& c : cells) {
            if (c.single[kFontKind] != kind) continue;
            CopyExFontToMetrics(f, &c.single, &c.dual);
            const LONG chars = charsPerLine(1, lineWidth, f.width);
            // The widest registered font wins, as it gives the fewest characters. On a 576-dot
            // line, widths 12 and 16 give 48 and 36, so 36 and the line feed of the second font
            // are selected at the end.
            if (!matched || chars < targetChars) {
                matched = true;
                targetChars = chars;
                targetFeed = f.lineFeed;
            }
        }
    }
    std::vector<std::pair<LONG, CellRow>> sorted;
    for (const CellRow& c : cells)
        sorted.emplace_back(charsPerLine(c.single[kCharType], lineWidth, c.single[kCellWidth]), c);
    // Ascending order lets a search for the first entry of at least a wanted value find the
    // closest one. The stable sort keeps cells with equal counts in their earlier order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // This destroys the old cells, so a pointer obtained earlier from Font() is no longer valid.
    m_fonts.clear();
    std::vector<LONG> numbers;
    // The station's base line only grows here: it becomes the largest of its present value and the
    // base lines of all cells.
    LONG baseLine = Maker(stid::BaseLine);
    for (const auto& [chars, c] : sorted) {
        AppendFont(c.single, c.dual);
        numbers.push_back(chars);
        baseLine = std::max(baseLine, c.single[kFontBaseLine]);
    }
    Maker(stid::BaseLine) = baseLine;
    static constexpr LONG kOwnList[] = {stid::RecLineCharsList, stid::SlpLineCharsList,
                                        stid::JrnLineCharsList};
    LONG e = 0;
    // The list must be stored before SetLineChars below, which has to choose from the new entries.
    // Entry i belongs to cell i, since both were built in the same pass.
    if (m_station >= 0 && m_station <= 2)
        SetPropertyString(kOwnList[m_station], formatNumbers(numbers), &e, 1, kMapDots);
    if (matched) {
        SetLineChars(targetChars, &e, 1);
        SetLineSpacing(targetFeed, &e, 1, kMapDots);
    }
}

std::u16string CPtrStCommonProperty::MakeLineCharsList()
{
    std::vector<LONG> numbers;
    const LONG lineWidth = Number(stid::LineWidth);
    for (const auto& f : m_fonts) {
        FontCell a{};
        f->GetMetrics(&a, nullptr);
        // The factor is 1 here, whereas RebuildFontList multiplies by kCharType, so the two lists
        // can differ for a cell whose kCharType is not 1.
        numbers.push_back(charsPerLine(1, lineWidth, a[kCellWidth]));
    }
    return formatNumbers(numbers);
}

LONG CPtrStCommonProperty::HasRegisteredFonts()
{
    for (const auto& f : m_fonts) {
        FontCell a{};
        f->GetMetrics(&a, nullptr);
        if (isRegisteredKind(a[kRegisteredKind])) return 1;
    }
    return 0;
}

LONG CPtrStCommonProperty::GetFontCodePage()
{
    if (Number(stid::CapPresent) == 0) return -1;
    if (const CPtrFont* font = currentFont()) {
        FontCell a{};
        font->GetMetrics(&a, nullptr);
        // A page of -1 means the cell was given no registered font, so the search goes on to the
        // first record of kind 64 or 65.
        if (a[kFontCodePage] != -1) return a[kFontCodePage];
    }
    for (const ExFont& f : m_exFonts)
        if (f.registered == kOwnCodePageKind1 || f.registered == kOwnCodePageKind2) return f.codePage;
    return -1;
}

LONG CPtrStCommonProperty::IsExFontCodePage(LONG codePage)
{
    if (Number(stid::CapPresent) == 0) return 0;
    if (const CPtrFont* font = currentFont()) {
        FontCell a{};
        font->GetMetrics(&a, nullptr);
        if (a[kFontCodePage] != -1) return 1;
    }
    std::vector<LONG> given;
    ParseValueList(m_givenCharacterSets, &given);
    // A page in the list last given to MakeCharacterSetList is not counted as a registered font's,
    // so that method has to run first for this test to have effect. The check for an empty text
    // keeps its parse result from counting.
    if (!m_givenCharacterSets.empty() && std::find(given.begin(), given.end(), codePage) != given.end())
        return 0;
    for (const ExFont& f : m_exFonts)
        if (f.codePage == codePage) return 1;
    return 0;
}

LONG CPtrStCommonProperty::MapExFontCharacterSet(LONG characterSet)
{
    if (Number(stid::CapPresent) == 0) return 0;
    // The first record with this code page decides. If page 932 is registered as kind 64 the
    // result is 255, as kind 65 it is 254; with another kind, or no record, the number comes back
    // unchanged.
    for (const ExFont& f : m_exFonts) {
        if (f.codePage != characterSet) continue;
        if (f.registered == kOwnCodePageKind1) return 255;
        if (f.registered == kOwnCodePageKind2) return 254;
        return characterSet;
    }
    return characterSet;
}

std::u16string CPtrStCommonProperty::MakeCharacterSetList(const std::u16string& codePages)
{
    // Remembered even when the station is absent, since IsExFontCodePage consults it later.
    m_givenCharacterSets = codePages;
    if (Number(stid::CapPresent) == 0) {
        m_madeCharacterSets.clear();
        return m_madeCharacterSets;
    }
    std::vector<LONG> collected;
    const auto collect = [&](LONG cp) {
        if (std::find(collected.begin(), collected.end(), cp) == collected.end()) collected.push_back(cp);
    };
    for (const auto& f : m_fonts) {
        FontCell a{};
        f->GetMetrics(&a, nullptr);
        collect(a[kFontCodePage]);
    }
    for (const ExFont& f : m_exFonts)
        if (f.registered == kOwnCodePageKind1 || f.registered == kOwnCodePageKind2) collect(f.codePage);
    std::vector<LONG> result;
    // A collected -1 means at least one cell still prints with the station's own character sets,
    // so the given pages stay available. Given "437,850" and cells with -1 and 932, the list is
    // 437, 850, 932; if every cell had 932, it would be 932 alone.
    if (std::find(collected.begin(), collected.end(), -1) != collected.end()) {
        if (!codePages.empty()) ParseValueList(codePages, &result);
        for (LONG cp : collected)
            if (cp != -1 && std::find(result.begin(), result.end(), cp) == result.end()) result.push_back(cp);
    } else {
        result = collected;
    }
    std::sort(result.begin(), result.end());
    m_madeCharacterSets = formatNumbers(result);
    return m_madeCharacterSets;
}

void CPtrStCommonProperty::LoadSlipRotateFont(const std::u16string& deviceName)
{
    COposRegistry reg;
    if (!openDeviceKey(reg, deviceName)) return;
    DWORD v = 0;
    // A missing value and a stored 0 both switch the option off; a key that does not open leaves
    // the earlier setting.
    m_slipRotateFont = queryDword(reg, "OptionSlipRotateFont", &v) && v != 0 ? 1 : 0;
}

void CPtrStCommonProperty::LoadEndorseFonts(const std::u16string& deviceName)
{
    COposRegistry reg;
    if (!openDeviceKey(reg, deviceName)) return;
    DWORD v = 0;
    if (!queryDword(reg, "OptionEndorseMultiFont", &v) || v == 0) {
        m_endorseMultiFont = 0;
        return;
    }
    m_endorseMultiFont = 1;
    // OptionEndorseFont matters only while the multi-font option is on. The matching font set is
    // chosen at once, so the station's cells must already be in place.
    if (queryDword(reg, "OptionEndorseFont", &v) && v != 0) {
        SetEndorseFonts();
        m_endorseFont = 1;
    } else {
        SetNormalFonts();
        m_endorseFont = 0;
    }
}

LONG CPtrStCommonProperty::SelectEndorseFont(LONG on, LONG* extended)
{
    if (extended) *extended = 0;
    // Without the multi-font option from LoadEndorseFonts the request fails and no fonts change,
    // whichever way the switch was asked for.
    if (m_endorseMultiFont != 1) {
        if (extended) *extended = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    if (on)
        SetEndorseFonts();
    else
        SetNormalFonts();
    return OPOS_SUCCESS;
}

// Both hooks change nothing in this class; a station with a second font set overrides them to swap
// its cells. The callers here do not look at the result.
LONG CPtrStCommonProperty::SetNormalFonts() { return 1; }
LONG CPtrStCommonProperty::SetEndorseFonts() { return 1; }

}   // namespace printerkit
