// The station store's values: gets and sets by id, the application setters, the derived values
// and the paper selection. Fonts, registered fonts and registry overrides are in
// CPtrStCommonPropertyFonts.cpp.
#include "printerkit/station/CPtrStCommonProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/station/StationUnits.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iterator>

namespace printerkit {

using namespace plat::opos;

// Places in m_opos. The journal, receipt and slip ids of a property share one slot, because a
// store object serves a single station; an id of another station therefore reads this station's
// value. sSlotCount is the number of slots and must stay last.
enum CPtrStCommonProperty::Slot : int {
    sLetterQuality,
    sLineChars,
    sLineHeight,
    sSlpLinesNearEndToEnd,
    sLineSpacing,
    sLineWidth,
    sSlpMaxLines,
    sSidewaysMaxChars,
    sSidewaysMaxLines,
    sRecLinesToPaperCut,
    sCap2Color,
    sCapBarCode,
    sCapBitmap,
    sCapBold,
    sCapDhigh,
    sCapDwide,
    sCapDwideDhigh,
    sCapEmptySensor,
    sCapSlpFullslip,
    sCapItalic,
    sCapLeft90,
    sCapNearEndSensor,
    sCapPresent,
    sCapRight90,
    sCapRotate180,
    sCapUnderline,
    sCapRecPapercut,
    sCapRecStamp,
    sCapRecMarkFeed,
    sCapSlpBothSidesPrint,
    sSlpPrintSide,
    sCapCartridgeSensor,
    sCapColor,
    sCurrentCartridge,
    sCapPageMode,
    sPageModeDescriptor,
    sPageModeHorizontalPosition,
    sPageModePrintDirection,
    sPageModeVerticalPosition,
    sCapRuledLine,
    sSlotCount,
};
// There are 40 slots now, so eight more can be added before this stops the build.
static_assert(CPtrStCommonProperty::sSlotCount <= 48, "m_opos holds every slot");

namespace {

// How an OPOS value meets the MapMode, and what an application set does with it.
enum class Units { None, DpiX, DpiY, PageX, PageY };
// None and Unstored both refuse an application's set. They differ for an internal one: None stores
// the value as given, Unstored accepts the call and changes nothing.
enum class Setter {
    None,
    LetterQuality,
    LineChars,
    LineHeight,
    LineSpacing,
    CurrentCartridge,
    PageHorizontal,
    PageDirection,
    PageVertical,
    Unstored,   // LineWidth: not even an internal set stores it
};

}   // namespace

// One row ties an OPOS id to its slot. Slots with a unit hold printer dots whatever the MapMode
// is; units names the resolution that converts them on reading, and setter the method that checks
// and converts an application's value.
struct CPtrStCommonProperty::OposRow {
    LONG id;
    int slot;
    Units units;
    Setter setter;
};

namespace {

using S = CPtrStCommonProperty;

// Sorted by id.
constexpr S::OposRow kOposRows[] = {
    {PIDXPtr_JrnLetterQuality, S::sLetterQuality, Units::None, Setter::LetterQuality},
    {PIDXPtr_JrnLineChars, S::sLineChars, Units::None, Setter::LineChars},
    {PIDXPtr_JrnLineHeight, S::sLineHeight, Units::DpiY, Setter::LineHeight},
    {PIDXPtr_JrnLineSpacing, S::sLineSpacing, Units::DpiY, Setter::LineSpacing},
    {PIDXPtr_JrnLineWidth, S::sLineWidth, Units::DpiX, Setter::Unstored},
    {PIDXPtr_RecLetterQuality, S::sLetterQuality, Units::None, Setter::LetterQuality},
    {PIDXPtr_RecLineChars, S::sLineChars, Units::None, Setter::LineChars},
    {PIDXPtr_RecLineHeight, S::sLineHeight, Units::DpiY, Setter::LineHeight},
    {PIDXPtr_RecLineSpacing, S::sLineSpacing, Units::DpiY, Setter::LineSpacing},
    {PIDXPtr_RecLinesToPaperCut, S::sRecLinesToPaperCut, Units::None, Setter::None},
    {PIDXPtr_RecLineWidth, S::sLineWidth, Units::DpiX, Setter::Unstored},
    {PIDXPtr_RecSidewaysMaxChars, S::sSidewaysMaxChars, Units::None, Setter::None},
    {PIDXPtr_RecSidewaysMaxLines, S::sSidewaysMaxLines, Units::None, Setter::None},
    {PIDXPtr_SlpLetterQuality, S::sLetterQuality, Units::None, Setter::LetterQuality},
    {PIDXPtr_SlpLineChars, S::sLineChars, Units::None, Setter::LineChars},
    {PIDXPtr_SlpLineHeight, S::sLineHeight, Units::DpiY, Setter::LineHeight},
    {PIDXPtr_SlpLinesNearEndToEnd, S::sSlpLinesNearEndToEnd, Units::None, Setter::None},
    {PIDXPtr_SlpLineSpacing, S::sLineSpacing, Units::DpiY, Setter::LineSpacing},
    {PIDXPtr_SlpLineWidth, S::sLineWidth, Units::DpiX, Setter::Unstored},
    {PIDXPtr_SlpMaxLines, S::sSlpMaxLines, Units::None, Setter::None},
    {PIDXPtr_SlpSidewaysMaxChars, S::sSidewaysMaxChars, Units::None, Setter::None},
    {PIDXPtr_SlpSidewaysMaxLines, S::sSidewaysMaxLines, Units::None, Setter::None},
    {PIDXPtr_JrnCurrentCartridge, S::sCurrentCartridge, Units::None, Setter::CurrentCartridge},
    {PIDXPtr_RecCurrentCartridge, S::sCurrentCartridge, Units::None, Setter::CurrentCartridge},
    {PIDXPtr_SlpPrintSide, S::sSlpPrintSide, Units::None, Setter::None},
    {PIDXPtr_SlpCurrentCartridge, S::sCurrentCartridge, Units::None, Setter::CurrentCartridge},
    {PIDXPtr_PageModeDescriptor, S::sPageModeDescriptor, Units::None, Setter::None},
    {PIDXPtr_PageModeHorizontalPosition, S::sPageModeHorizontalPosition, Units::PageX,
     Setter::PageHorizontal},
    {PIDXPtr_PageModePrintDirection, S::sPageModePrintDirection, Units::None, Setter::PageDirection},
    {PIDXPtr_PageModeVerticalPosition, S::sPageModeVerticalPosition, Units::PageY, Setter::PageVertical},
    {PIDXPtr_CapJrn2Color, S::sCap2Color, Units::None, Setter::None},
    {PIDXPtr_CapJrnBold, S::sCapBold, Units::None, Setter::None},
    {PIDXPtr_CapJrnDhigh, S::sCapDhigh, Units::None, Setter::None},
    {PIDXPtr_CapJrnDwide, S::sCapDwide, Units::None, Setter::None},
    {PIDXPtr_CapJrnDwideDhigh, S::sCapDwideDhigh, Units::None, Setter::None},
    {PIDXPtr_CapJrnEmptySensor, S::sCapEmptySensor, Units::None, Setter::None},
    {PIDXPtr_CapJrnItalic, S::sCapItalic, Units::None, Setter::None},
    {PIDXPtr_CapJrnNearEndSensor, S::sCapNearEndSensor, Units::None, Setter::None},
    {PIDXPtr_CapJrnPresent, S::sCapPresent, Units::None, Setter::None},
    {PIDXPtr_CapJrnUnderline, S::sCapUnderline, Units::None, Setter::None},
    {PIDXPtr_CapRec2Color, S::sCap2Color, Units::None, Setter::None},
    {PIDXPtr_CapRecBarCode, S::sCapBarCode, Units::None, Setter::None},
    {PIDXPtr_CapRecBitmap, S::sCapBitmap, Units::None, Setter::None},
    {PIDXPtr_CapRecBold, S::sCapBold, Units::None, Setter::None},
    {PIDXPtr_CapRecDhigh, S::sCapDhigh, Units::None, Setter::None},
    {PIDXPtr_CapRecDwide, S::sCapDwide, Units::None, Setter::None},
    {PIDXPtr_CapRecDwideDhigh, S::sCapDwideDhigh, Units::None, Setter::None},
    {PIDXPtr_CapRecEmptySensor, S::sCapEmptySensor, Units::None, Setter::None},
    {PIDXPtr_CapRecItalic, S::sCapItalic, Units::None, Setter::None},
    {PIDXPtr_CapRecLeft90, S::sCapLeft90, Units::None, Setter::None},
    {PIDXPtr_CapRecNearEndSensor, S::sCapNearEndSensor, Units::None, Setter::None},
    {PIDXPtr_CapRecPapercut, S::sCapRecPapercut, Units::None, Setter::None},
    {PIDXPtr_CapRecPresent, S::sCapPresent, Units::None, Setter::None},
    {PIDXPtr_CapRecRight90, S::sCapRight90, Units::None, Setter::None},
    {PIDXPtr_CapRecRotate180, S::sCapRotate180, Units::None, Setter::None},
    {PIDXPtr_CapRecStamp, S::sCapRecStamp, Units::None, Setter::None},
    {PIDXPtr_CapRecUnderline, S::sCapUnderline, Units::None, Setter::None},
    {PIDXPtr_CapSlp2Color, S::sCap2Color, Units::None, Setter::None},
    {PIDXPtr_CapSlpBarCode, S::sCapBarCode, Units::None, Setter::None},
    {PIDXPtr_CapSlpBitmap, S::sCapBitmap, Units::None, Setter::None},
    {PIDXPtr_CapSlpBold, S::sCapBold, Units::None, Setter::None},
    {PIDXPtr_CapSlpDhigh, S::sCapDhigh, Units::None, Setter::None},
    {PIDXPtr_CapSlpDwide, S::sCapDwide, Units::None, Setter::None},
    {PIDXPtr_CapSlpDwideDhigh, S::sCapDwideDhigh, Units::None, Setter::None},
    {PIDXPtr_CapSlpEmptySensor, S::sCapEmptySensor, Units::None, Setter::None},
    {PIDXPtr_CapSlpFullslip, S::sCapSlpFullslip, Units::None, Setter::None},
    {PIDXPtr_CapSlpItalic, S::sCapItalic, Units::None, Setter::None},
    {PIDXPtr_CapSlpLeft90, S::sCapLeft90, Units::None, Setter::None},
    {PIDXPtr_CapSlpNearEndSensor, S::sCapNearEndSensor, Units::None, Setter::None},
    {PIDXPtr_CapSlpPresent, S::sCapPresent, Units::None, Setter::None},
    {PIDXPtr_CapSlpRight90, S::sCapRight90, Units::None, Setter::None},
    {PIDXPtr_CapSlpRotate180, S::sCapRotate180, Units::None, Setter::None},
    {PIDXPtr_CapSlpUnderline, S::sCapUnderline, Units::None, Setter::None},
    {PIDXPtr_CapJrnCartridgeSensor, S::sCapCartridgeSensor, Units::None, Setter::None},
    {PIDXPtr_CapJrnColor, S::sCapColor, Units::None, Setter::None},
    {PIDXPtr_CapRecCartridgeSensor, S::sCapCartridgeSensor, Units::None, Setter::None},
    {PIDXPtr_CapRecColor, S::sCapColor, Units::None, Setter::None},
    {PIDXPtr_CapRecMarkFeed, S::sCapRecMarkFeed, Units::None, Setter::None},
    {PIDXPtr_CapSlpBothSidesPrint, S::sCapSlpBothSidesPrint, Units::None, Setter::None},
    {PIDXPtr_CapSlpCartridgeSensor, S::sCapCartridgeSensor, Units::None, Setter::None},
    {PIDXPtr_CapSlpColor, S::sCapColor, Units::None, Setter::None},
    {PIDXPtr_CapRecPageMode, S::sCapPageMode, Units::None, Setter::None},
    {PIDXPtr_CapSlpPageMode, S::sCapPageMode, Units::None, Setter::None},
    {8562, S::sCapRuledLine, Units::None, Setter::None},
    {8563, S::sCapRuledLine, Units::None, Setter::None},
};
// The order is needed because the first and last rows give the bounds of the look-up table below.
// Two rows with the same id would pass this test, and the later one would win in the table.
static_assert(std::is_sorted(std::begin(kOposRows), std::end(kOposRows),
                             [](const S::OposRow& a, const S::OposRow& b) { return a.id < b.id; }));

// Each id from the first row's to the last's, with its row's place plus one (0: no row), so that
// a look-up is one index, several dozen times a print.
constexpr LONG kFirstOposId = std::begin(kOposRows)->id;
// Both ends count, hence the plus one: ids from 100 to 104 would need five places.
constexpr LONG kOposIdSpan = (std::end(kOposRows) - 1)->id - kFirstOposId + 1;
// Filled at compile time, so an id outside the span would stop the build instead of writing past
// the array. Ids between the rows that have no row of their own keep 0.
constexpr auto kOposRowIndex = [] {
    std::array<std::uint8_t, kOposIdSpan> index{};
    for (size_t i = 0; i < std::size(kOposRows); ++i)
        index[static_cast<size_t>(kOposRows[i].id - kFirstOposId)] = static_cast<std::uint8_t>(i + 1);
    return index;
}();
// A place is the row number plus one in a single byte, with 0 kept for "no row", so the row count
// has to fit in that byte.
static_assert(std::size(kOposRows) < 255);

// Each entry is a single bit, which SetCurrentCartridge tests against CapColor. A combination such
// as 3 is not in the list and is refused.
constexpr LONG kCartridgeColours[] = {1, 2, 4, 8, 16, 32, 64, 256, 512, 1024};
constexpr LONG kHalfHeightAllowed = 0x4;   // FunctionFlags: LineHeight may be halved
constexpr LONG kPaperOneLineSlip = 0x80;   // Paper bits
constexpr LONG kPaperValidation = 0x40;

// An id has to pass one of these range tests before it is handed to Maker or Runtime as a
// variable. The upper bound is excluded: with 10 values, 0x40009 is the last valid id.
bool isMakerId(LONG id) { return id >= 0x40000 && id < 0x40000 + S::kMakerValues; }
bool isRuntimeId(LONG id) { return id >= 0x80000 && id < 0x80000 + S::kRuntimeValues; }
bool isFontMetricId(LONG id) { return id >= stid::FontCellWidth && id <= stid::DefaultFont2Height; }

using posshared::refuse;

std::string narrow(const std::u16string& s) { return plat::toUtf8(s); }

}   // namespace

CPtrStBaseProperty::CPtrStBaseProperty() = default;
CPtrStBaseProperty::CPtrStBaseProperty(const CPtrStBaseProperty&) = default;
CPtrStBaseProperty& CPtrStBaseProperty::operator=(const CPtrStBaseProperty&) = default;
CPtrStBaseProperty::~CPtrStBaseProperty() = default;

// The reserve saves reallocation and sets no limit. The list stays empty until InitValues,
// ApplyTable or ReplaceFonts fills it.
CPtrStCommonProperty::CPtrStCommonProperty(LONG station) : m_station(station) { m_fonts.reserve(10); }

CPtrStCommonProperty::~CPtrStCommonProperty() = default;

// The range test has to come before the subtraction is cast to size_t, where an id below the first
// would turn into a huge index. The answer is null both outside the span and for a gap inside it.
const CPtrStCommonProperty::OposRow* CPtrStCommonProperty::oposRow(LONG id)
{
    if (id < kFirstOposId || id >= kFirstOposId + kOposIdSpan) return nullptr;
    const std::uint8_t place = kOposRowIndex[static_cast<size_t>(id - kFirstOposId)];
    return place ? &kOposRows[place - 1] : nullptr;
}

// Null when FontIndex is negative or names no font. The callers test for that and then leave their
// values as they are.
const CPtrFont* CPtrStCommonProperty::currentFont() const
{
    const LONG index = Runtime(stid::FontIndex);
    return index >= 0 ? Font(static_cast<size_t>(index)) : nullptr;
}

// Gives the number at a place of the line-characters list, or -1 past its end; the loops in
// SetLineChars and SetLineCharsByKind stop on that -1. The text is parsed on each call, so a new
// list counts at once.
LONG CPtrStCommonProperty::LineCharsEntry(LONG index) const
{
    std::vector<LONG> values;
    const std::string text = narrow(m_lineCharsList);
    // The first call, without a buffer, asks for the size and the second fills the values. The
    // last element of the buffer is not handed out: with a capacity of 3, places 0 and 1 are
    // answered and 2 gives -1.
    const LONG capacity = units::ParseNumberList(text.c_str(), 0, nullptr);
    values.assign(static_cast<size_t>(capacity), 0);
    units::ParseNumberList(text.c_str(), capacity, values.data());
    if (index < 0 || index >= capacity - 1) return -1;
    return values[static_cast<size_t>(index)];
}

// The resolution of the page-mode positions follows the print direction.
LONG CPtrStCommonProperty::sideDpiX() const
{
    // Directions 1 and 3 leave the axes as they are, any other value swaps them. With DpiX 200 and
    // DpiY 100, a horizontal position is measured at 200 in direction 1 and at 100 in direction 2.
    const LONG d = slot(sPageModePrintDirection);
    return d == 1 || d == 3 ? Maker(stid::DpiX) : Maker(stid::DpiY);
}

LONG CPtrStCommonProperty::sideDpiY() const
{
    const LONG d = slot(sPageModePrintDirection);
    return d == 1 || d == 3 ? Maker(stid::DpiY) : Maker(stid::DpiX);
}

LONG CPtrStCommonProperty::toUnits(LONG dots, LONG mapMode, LONG dpi) const
{
    return units::DotsToUnits(dots, mapMode, dpi);
}

// Answers 1 when the id is known and 0 when it is not, with *value at 0 in that case. OPOS ids are
// looked up first, then the values kept in members of their own, and at last, for raw callers, the
// Maker, Runtime and font metric ranges.
LONG CPtrStCommonProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    *value = 0;
    if (const OposRow* row = oposRow(id)) {
        const LONG v = slot(row->slot);
        // A raw caller gets the stored dots, independent of the MapMode.
        if (raw) {
            *value = v;
            return 1;
        }
        switch (row->units) {
        case Units::None: *value = v; break;
        case Units::DpiX: *value = toUnits(v, mapMode, Maker(stid::DpiX)); break;
        case Units::DpiY: *value = toUnits(v, mapMode, Maker(stid::DpiY)); break;
        case Units::PageX: *value = toUnits(v, mapMode, sideDpiX()); break;
        case Units::PageY: *value = toUnits(v, mapMode, sideDpiY()); break;
        }
        return 1;
    }
    switch (id) {
    // AssignNumber stores this value without looking at the station, so the station is tested
    // again here.
    case stid::SlipRotateFont: *value = m_station == kIndexSlip ? m_slipRotateFont : 0; return 1;
    case stid::EndorseMultiFont: *value = m_endorseMultiFont; return 1;
    case stid::RotateFontIndex: *value = m_rotateFontIndex; return 1;
    case stid::EndorseFont: *value = m_endorseFont; return 1;
    case stid::StrikeMax: *value = m_value263204; return 1;
    default: break;
    }
    // From here on the ids are internal. A caller without raw gets the same answer as for an
    // unknown id.
    if (!raw) return 0;
    if (isMakerId(id))
        *value = Maker(id);
    else if (isRuntimeId(id))
        *value = Runtime(id);
    else if (isFontMetricId(id))
        *value = GetFontMetric(id);
    else
        return 0;
    return 1;
}

// The index must lie in 0 to kPaperRecords - 1; nothing is checked here. A record with 0 dots
// means no paper and gives an empty text. Otherwise 80 mm, 512 dots and the list "42,56" give
// "80.0[mm] : 512[dot] : 42,56".
std::u16string CPtrStCommonProperty::paperText(int index) const
{
    const PaperRecord& p = m_papers[index];
    if (p.dots == 0) return {};
    char head[64];
    std::snprintf(head, sizeof head, "%.1f[mm] : %ld[dot] : ", p.millimetres, static_cast<long>(p.dots));
    return plat::toUtf16(head) + p.lineCharsList;
}

LONG CPtrStCommonProperty::GetPropertyString(LONG id, std::u16string* text, LONG, LONG mapMode)
{
    text->clear();
    switch (id) {
    case stid::JrnLineCharsList:
    case stid::RecLineCharsList:
    case stid::SlpLineCharsList: *text = m_lineCharsList; return 1;
    case stid::RecBarCodeRotationList:
    case stid::SlpBarCodeRotationList: *text = m_barCodeRotationList; return 1;
    case stid::RecBitmapRotationList:
    case stid::SlpBitmapRotationList: *text = m_bitmapRotationList; return 1;
    case stid::PageModeArea: *text = GetPageModeArea(mapMode); return 1;
    case stid::PageModePrintArea: *text = GetPageModePrintArea(mapMode); return 1;
    case stid::LengthStepList: *text = m_lengthStepList; return 1;
    case stid::FontSizeList: *text = m_fontSizeList; return 1;
    case stid::PaperLayoutList: *text = m_paperLayoutList; return 1;
    default: break;
    }
    // The paper texts use consecutive ids, one per record, starting at PaperText. A record without
    // paper still answers 1, with an empty text, so the caller can tell it from an unknown id.
    if (id >= stid::PaperText && id < stid::PaperText + kPaperRecords) {
        *text = paperText(static_cast<int>(id - stid::PaperText));
        return 1;
    }
    return 0;
}

// An id whose row names a setter goes to that setter for applications and internal callers alike,
// with internal passed on as its raw flag. Everything else is open to internal callers alone.
// extended is cleared first, so a success does not leave an old code behind.
LONG CPtrStCommonProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode)
{
    if (extended) *extended = 0;
    const OposRow* row = oposRow(id);
    if (row) {
        switch (row->setter) {
        case Setter::LetterQuality: return SetLetterQuality(value, extended, internal);
        case Setter::LineChars: return SetLineChars(value, extended, internal);
        case Setter::LineHeight: return SetLineHeight(value, extended, internal, mapMode);
        case Setter::LineSpacing: return SetLineSpacing(value, extended, internal, mapMode);
        case Setter::CurrentCartridge: return SetCurrentCartridge(value, extended, internal);
        case Setter::PageHorizontal: return SetPageModeHorizontalPosition(value, extended, internal, mapMode);
        // The direction has no raw path: its range of 1 to 4 is tested for internal callers too.
        case Setter::PageDirection: return SetPageModePrintDirection(value, extended);
        case Setter::PageVertical: return SetPageModeVerticalPosition(value, extended, internal, mapMode);
        case Setter::None:
        case Setter::Unstored: break;
        }
    }
    if (!internal) return refuse(extended, 0);
    if (row) {
        // An internal set of LineWidth succeeds without effect. The width changes through
        // TakePaperWidth, which moves LineWidthMax with it, or through AssignNumber.
        if (row->setter != Setter::Unstored) slot(row->slot) = value;
        return OPOS_SUCCESS;
    }
    switch (id) {
    case stid::SlipRotateFont: m_slipRotateFont = m_station == kIndexSlip ? value : 0; return OPOS_SUCCESS;
    case stid::EndorseMultiFont: m_endorseMultiFont = value; return OPOS_SUCCESS;
    case stid::RotateFontIndex:
        m_rotateFontIndex = value;
        // UpdateSidewaysMaxChars may measure with the font at this index, so the count has to
        // follow the change. The neighbouring values are just stored.
        UpdateSidewaysMaxChars();
        return OPOS_SUCCESS;
    case stid::EndorseFont: m_endorseFont = value; return OPOS_SUCCESS;
    case stid::StrikeMax: m_value263204 = value; return OPOS_SUCCESS;
    // The service's own callers learn when the paper was refused.
    case stid::LineWidthMax:
        // The value is the index of a paper record here, not a width. The case must stay ahead of
        // the Maker branch below, which would store the index as if it were the width in dots.
        return HasRegisteredFonts() == 1 ? SelectPaperByFonts(value) : SelectPaper(value);
    case stid::PageAreaIndex: return SelectPageArea(value);
    default: break;
    }
    // A plain store: nothing derived is worked out again. A caller that changes a resolution, the
    // font index or the like this way has to call UpdateDerivedValues or a matching update itself.
    if (isMakerId(id)) {
        Maker(id) = value;
    } else if (isRuntimeId(id)) {
        Runtime(id) = value;
    } else if (id >= stid::FontCellWidth && id <= stid::FontKind) {
        SetFontMetric(id, value);
    } else {
        return refuse(extended, 0);
    }
    return OPOS_SUCCESS;
}

LONG CPtrStCommonProperty::SetPropertyString(LONG id, const std::u16string& text, LONG* extended,
                                             LONG internal, LONG mapMode)
{
    if (extended) *extended = 0;
    // The print area is the one text an application may set; it is parsed and checked. The other
    // texts are internal and stored as they come.
    if (id == stid::PageModePrintArea) return SetPageModePrintArea(text, extended, internal, mapMode);
    if (!internal) return refuse(extended, 0);
    AssignString(id, text);
    return OPOS_SUCCESS;
}

// Stores the text and no more. After a change of the line-characters list, LineChars keeps its old
// value until UpdateDerivedValues or a line-characters setter runs. An id not listed here is
// ignored.
void CPtrStCommonProperty::AssignString(LONG id, const std::u16string& text)
{
    switch (id) {
    case stid::JrnLineCharsList:
    case stid::RecLineCharsList:
    case stid::SlpLineCharsList: m_lineCharsList = text; return;
    case stid::RecBarCodeRotationList:
    case stid::SlpBarCodeRotationList: m_barCodeRotationList = text; return;
    case stid::RecBitmapRotationList:
    case stid::SlpBitmapRotationList: m_bitmapRotationList = text; return;
    case stid::LengthStepList: m_lengthStepList = text; return;
    case stid::FontSizeList: m_fontSizeList = text; return;
    case stid::PaperLayoutList: m_paperLayoutList = text; return;
    default: return;
    }
}

// The unchecked way in, used for table rows: no range test, no unit conversion and no derived
// values. It also stores LineWidth, which SetPropertyNumber does not. An unknown id is ignored.
void CPtrStCommonProperty::AssignNumber(LONG id, LONG value)
{
    if (const OposRow* row = oposRow(id)) {
        slot(row->slot) = value;
        return;
    }
    switch (id) {
    case stid::SlipRotateFont: m_slipRotateFont = value; return;
    case stid::EndorseMultiFont: m_endorseMultiFont = value; return;
    case stid::RotateFontIndex: m_rotateFontIndex = value; return;
    case stid::EndorseFont: m_endorseFont = value; return;
    case stid::StrikeMax: m_value263204 = value; return;
    default: break;
    }
    if (isMakerId(id)) Maker(id) = value;
    if (isRuntimeId(id)) Runtime(id) = value;
}

// Reads the stored value, in dots where it is a length. An id it does not know gives 0, the same
// as a stored 0; GetPropertyNumber is the one that tells the two apart.
LONG CPtrStCommonProperty::Number(LONG id) const
{
    if (const OposRow* row = oposRow(id)) return slot(row->slot);
    if (isMakerId(id)) return Maker(id);
    if (isRuntimeId(id)) return Runtime(id);
    return 0;
}

// The order counts. InitValues rebuilds the station's basic values, so the values loaded for the
// device must come after it to lie on top, and the derived values come last because they are
// worked out from all the others. The answer is that of UpdateSlpMaxLines, a line count and not a
// result code.
LONG CPtrStCommonProperty::Initialise(const std::u16string& deviceName)
{
    InitValues();
    m_initialised = true;
    if (m_station == kIndexSlip) {
        LoadSlipRotateFont(deviceName);
        LoadEndorseFonts(deviceName);
    }
    LoadCustomValues(deviceName);
    InitExtraValues();
    return UpdateDerivedValues();
}

LONG CPtrStCommonProperty::InitValues()
{
    // A station no table fills: one empty cell, not present. Emptied first so that a second
    // initialisation gives the same single cell.
    m_fonts.clear();
    AppendFont(CPtrFont::EmptyCell(), CPtrFont::EmptyCell());
    // Default fonts that exist already are kept on a second call, while the font list above is
    // rebuilt.
    if (!m_defaultFont)
        m_defaultFont = std::make_unique<CPtrFont>(CPtrFont::EmptyCell(), CPtrFont::EmptyCell());
    if (!m_defaultFont2)
        m_defaultFont2 = std::make_unique<CPtrFont>(CPtrFont::EmptyCell(), CPtrFont::EmptyCell());
    return 1;
}

void CPtrStCommonProperty::InitExtraValues() {}

// Fonts are added in table order, and that order has a meaning: SetLineChars uses a place in the
// line-characters list as the font index, so both must run in step. Derived values are not updated
// here.
void CPtrStCommonProperty::ApplyTable(const Table& table)
{
    m_fonts.clear();
    for (size_t i = 0; i < table.cells.size(); ++i) {
        const CellRow& c = table.cells[i];
        AppendFont(c.single, c.dual);
        if (i == 0) {
            // The first cell serves as both default fonts, but only where none is set yet. A later
            // table does not change them; ReplaceFonts, which clears first, does.
            if (!m_defaultFont) m_defaultFont = std::make_unique<CPtrFont>(c.single, c.dual);
            if (!m_defaultFont2) m_defaultFont2 = std::make_unique<CPtrFont>(c.single, c.dual);
        }
    }
    m_initialised = true;
    ApplyValues(table);
}

// Adds to what is there: an id the rows do not name keeps its value, and of two rows with the same
// id the later one wins. Nothing is worked out again.
void CPtrStCommonProperty::ApplyValues(const Table& rows)
{
    for (const NumberRow& n : rows.numbers) AssignNumber(n.id, n.value);
    for (const TextRow& t : rows.texts) AssignString(t.id, t.text);
    for (const PaperRow& p : rows.papers) {
        if (p.index < 0 || p.index >= kPaperRecords) continue;
        // The whole record is replaced. A row with 0 dots therefore takes the paper away, since
        // PaperSelectable reads 0 as no paper.
        m_papers[p.index] = {p.millimetres, p.dots, p.lineCharsList};
    }
}

void CPtrStCommonProperty::AppendFont(const FontCell& single, const FontCell& dual)
{
    m_fonts.push_back(std::make_unique<CPtrFont>(single, dual));
}

// A place past the end means the end: index 9 in a list of 5 fonts appends. The fonts behind the
// new one move up by one, but FontIndex is not adjusted, so it may name another font afterwards.
void CPtrStCommonProperty::InsertFont(size_t index, const FontCell& single, const FontCell& dual)
{
    index = std::min(index, m_fonts.size());
    m_fonts.insert(m_fonts.begin() + static_cast<std::ptrdiff_t>(index),
                   std::make_unique<CPtrFont>(single, dual));
}

void CPtrStCommonProperty::ClearFonts()
{
    m_fonts.clear();
    m_defaultFont.reset();
    m_defaultFont2.reset();
}

// Swaps all fonts but leaves FontIndex alone, so it may point at a different font or past the end.
// A caller that wants to stay on the same kind reads CurrentFontKind before the call and looks it
// up with FontIndexOfKind after it, as SwapPaperFonts does.
void CPtrStCommonProperty::ReplaceFonts(const std::vector<CellRow>& cells, const CellRow& defaultCell)
{
    ClearFonts();
    for (const CellRow& c : cells) AppendFont(c.single, c.dual);
    m_defaultFont = std::make_unique<CPtrFont>(defaultCell.single, defaultCell.dual);
    m_defaultFont2 = std::make_unique<CPtrFont>(defaultCell.single, defaultCell.dual);
}

LONG CPtrStCommonProperty::CurrentFontKind() const
{
    const CPtrFont* f = currentFont();
    if (!f) return -1;
    FontCell a{};
    f->GetMetrics(&a, nullptr);
    return a[kFontKind];
}

// The first font of the kind wins: with kinds 0, 1, 1 the answer for 1 is index 1. The fallback is
// handed back unchecked.
LONG CPtrStCommonProperty::FontIndexOfKind(LONG kind, LONG fallback) const
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        FontCell a{};
        m_fonts[i]->GetMetrics(&a, nullptr);
        if (a[kFontKind] == kind) return static_cast<LONG>(i);
    }
    return fallback;
}

LONG CPtrStCommonProperty::SetLetterQuality(LONG value, LONG* extended, LONG raw)
{
    if (extended) *extended = 0;
    if (!raw && slot(sCapPresent) == 0) return refuse(extended, OPOS_EX_NO_STATION);
    slot(sLetterQuality) = value != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

// Picks the first list entry that is at least value, and its place becomes the font index. With
// "42,56", 42 stays 42, 50 becomes 56 with index 1, and 57 is refused. Since the first match wins,
// the list should rise. raw lifts the station test alone, not the range test.
LONG CPtrStCommonProperty::SetLineChars(LONG value, LONG* extended, LONG raw)
{
    if (extended) *extended = 0;
    if (!raw && slot(sCapPresent) == 0) return refuse(extended, OPOS_EX_NO_STATION);
    if (value <= 0) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    // Runs until an entry fits or LineCharsEntry answers -1, so an empty list is refused as well.
    // Nothing is changed before an entry fits.
    for (LONG i = 0;; ++i) {
        const LONG entry = LineCharsEntry(i);
        if (entry < 0) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
        if (entry >= value) {
            slot(sLineChars) = entry;
            Runtime(stid::FontIndex) = i;
            ApplyFontChange();
            return OPOS_SUCCESS;
        }
    }
}

// Like SetLineChars, but the place in the list is a font kind and not a font index. With "42,56"
// and value 50 the place is 1, and the first font of kind 1 is taken wherever it stands. This
// suits font lists with several heights per kind, among which SetLineHeightByKind chooses.
LONG CPtrStCommonProperty::SetLineCharsByKind(LONG value, LONG* extended, LONG raw)
{
    if (extended) *extended = 0;
    if (!raw && slot(sCapPresent) == 0) return refuse(extended, OPOS_EX_NO_STATION);
    if (value < 1) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    LONG position = 0;
    bool found = false;
    for (;; ++position) {
        const LONG entry = LineCharsEntry(position);
        if (entry < 0) break;
        if (entry >= value) {
            slot(sLineChars) = entry;
            found = true;
            break;
        }
    }
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        FontCell a{};
        m_fonts[i]->GetMetrics(&a, nullptr);
        if (a[kFontKind] == position) {
            Runtime(stid::FontIndex) = static_cast<LONG>(i);
            break;
        }
    }
    if (!found) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    ApplyFontChange();
    return OPOS_SUCCESS;
}

// Sets the height by changing the font: it looks for a font of the current kind whose cell is
// exactly as high as asked. Kinds are compared without their sign, so 1 and -1 belong together. A
// raw call stores the height and leaves the font alone.
LONG CPtrStCommonProperty::SetLineHeightByKind(LONG value, LONG* extended, LONG raw, LONG mapMode)
{
    if (extended) *extended = 0;
    if (raw) {
        slot(sLineHeight) = value;
        return OPOS_SUCCESS;
    }
    if (slot(sCapPresent) == 0) return refuse(extended, OPOS_EX_NO_STATION);
    const LONG h = value < 1 ? 0 : units::UnitsToDots(value, mapMode, Maker(stid::DpiY));
    auto word = [](const CPtrFont* font, FontWord w) {
        FontCell a{};
        font->GetMetrics(&a, nullptr);
        return a[w];
    };
    const CPtrFont* current = currentFont();
    if (!current || word(current, kCellHeight) == h) return OPOS_SUCCESS;
    const LONG kind = std::labs(word(current, kFontKind));
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (std::labs(word(m_fonts[i].get(), kFontKind)) == kind && word(m_fonts[i].get(), kCellHeight) == h) {
            slot(sLineHeight) = h;
            Runtime(stid::FontIndex) = static_cast<LONG>(i);
            KeepSpacingAboveHeight();
            break;
        }
    }
    // A height that no font has is not an error. The old font and height stay, and the caller sees
    // that by reading LineHeight back.
    return OPOS_SUCCESS;
}

LONG CPtrStCommonProperty::SetLineHeight(LONG value, LONG* extended, LONG raw, LONG mapMode)
{
    if (extended) *extended = 0;
    if (raw) {
        slot(sLineHeight) = value;
        return OPOS_SUCCESS;
    }
    if (slot(sCapPresent) == 0) return refuse(extended, OPOS_EX_NO_STATION);
    const LONG d = units::UnitsToDots(std::max<LONG>(value, 0), mapMode, Maker(stid::DpiY));
    // Without the flag the height is fixed by the font. The request is accepted and ignored.
    if ((Maker(stid::FunctionFlags) & kHalfHeightAllowed) == 0) return OPOS_SUCCESS;
    if (const CPtrFont* f = currentFont()) {
        FontCell a{};
        f->GetMetrics(&a, nullptr);
        const LONG h = a[kCellHeight];
        // The full height is taken above three quarters of it, otherwise the half. For a cell 24
        // high the limit is (24 + 12) / 2 = 18, so 19 gives 24 and 18 gives 12. HalfLineHeight
        // remembers the choice, and UpdateLineHeight applies it again after a change of font.
        if (d > (h + h / 2) / 2) {
            slot(sLineHeight) = h;
            Runtime(stid::HalfLineHeight) = 0;
        } else {
            slot(sLineHeight) = h / 2;
            Runtime(stid::HalfLineHeight) = 1;
        }
    }
    KeepSpacingAboveHeight();
    return OPOS_SUCCESS;
}

LONG CPtrStCommonProperty::SetLineSpacing(LONG value, LONG* extended, LONG raw, LONG mapMode)
{
    if (extended) *extended = 0;
    // A spacing resolution of 0 (a registry override) counts as a step of 1.
    const LONG lfDpi = Maker(stid::LfDpi);
    // The number of dots in one feed step. With DpiY 360 and LfDpi 180 it is 2, and a spacing of
    // 35 becomes 34. When LfDpi is above DpiY the division gives 0, which the tests for step > 1
    // keep from being used as a divisor.
    const LONG step = lfDpi > 0 ? Maker(stid::DpiY) / lfDpi : 1;
    if (raw) {
        // A raw value is rounded down to whole steps too, but not held between LfMin and LfMax,
        // and the derived values are not refreshed.
        if (step > 1) value = step * (value / step);
        slot(sLineSpacing) = value;
        return OPOS_SUCCESS;
    }
    if (slot(sCapPresent) == 0) return refuse(extended, OPOS_EX_NO_STATION);
    LONG d = units::UnitsToDots(std::max<LONG>(value, 0), mapMode, Maker(stid::DpiY));
    const LONG lfMin = Maker(stid::LfMin);
    const LONG lfMax = Maker(stid::LfMax);
    // Equal limits mean that the spacing cannot be changed. The call succeeds and leaves it as it
    // is.
    if (lfMin == lfMax) return OPOS_SUCCESS;
    if (step > 1) d = step * (d / step);
    // LfMin of -1 makes the current line height the lower limit, so lines do not overlap.
    const LONG low = lfMin == -1 ? slot(sLineHeight) : lfMin;
    // The limits come after the rounding, so a limit that is no multiple of step is still reached
    // exactly. The lower one is applied last and wins if it lies above LfMax.
    if (d > lfMax) d = lfMax;
    if (d < low) d = low;
    slot(sLineSpacing) = d;
    ApplySpacingChange();
    return OPOS_SUCCESS;
}

LONG CPtrStCommonProperty::SetCurrentCartridge(LONG value, LONG* extended, LONG raw)
{
    if (extended) *extended = 0;
    if (raw) {
        slot(sCurrentCartridge) = value;
        return OPOS_SUCCESS;
    }
    if (slot(sCapPresent) == 0) return refuse(extended, OPOS_EX_NO_STATION);
    // The order of the tests decides the extended code: 3 is no single colour and is out of range,
    // while 2 on a station whose CapColor is 1 is a valid colour it has no capability for.
    if (std::find(std::begin(kCartridgeColours), std::end(kCartridgeColours), value) ==
        std::end(kCartridgeColours))
        return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    if ((value & slot(sCapColor)) == 0) return refuse(extended, OPOS_EX_NO_CAPABILITY);
    slot(sCurrentCartridge) = value;
    return OPOS_SUCCESS;
}

// The raw flag is not used, so an internal value is converted by mapMode as well. The position is
// stored in dots at the resolution of the print direction in force now. It is not compared with
// the page area.
LONG CPtrStCommonProperty::SetPageModeHorizontalPosition(LONG value, LONG* extended, LONG, LONG mapMode)
{
    if (extended) *extended = 0;
    if (value < 0) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    slot(sPageModeHorizontalPosition) = units::UnitsToDots(value, mapMode, sideDpiX());
    return OPOS_SUCCESS;
}

LONG CPtrStCommonProperty::SetPageModeVerticalPosition(LONG value, LONG* extended, LONG, LONG mapMode)
{
    if (extended) *extended = 0;
    if (value < 0) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    slot(sPageModeVerticalPosition) = units::UnitsToDots(value, mapMode, sideDpiY());
    return OPOS_SUCCESS;
}

LONG CPtrStCommonProperty::SetPageModePrintDirection(LONG value, LONG* extended)
{
    if (extended) *extended = 0;
    if (value < 1 || value > 4) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    // Stored positions stay the same in dots but are read at the other resolution afterwards. With
    // DpiX 200 and DpiY 100, a horizontal position of 100 dots is half an inch in direction 1 and
    // a whole inch in direction 2.
    slot(sPageModePrintDirection) = value;
    return OPOS_SUCCESS;
}

// Takes exactly four decimal numbers, x, y, width and height, with blanks or tabs allowed around
// each. A sign, an empty field or a wrong count is refused. The Runtime values are written after
// all tests, so a refused text leaves the old area whole.
LONG CPtrStCommonProperty::SetPageModePrintArea(const std::u16string& text, LONG* extended, LONG,
                                                LONG mapMode)
{
    if (extended) *extended = 0;
    LONG fields[4] = {};
    size_t count = 0;
    size_t pos = 0;
    for (;;) {
        const size_t comma = text.find(u',', pos);
        // Tested before the next field is read, so a fifth one cannot run past the array. A comma
        // after the fourth number is refused here too.
        if (count == 4) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
        std::u16string field =
            text.substr(pos, comma == std::u16string::npos ? std::u16string::npos : comma - pos);
        const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
        while (!field.empty() && blank(field.front())) field.erase(field.begin());
        while (!field.empty() && blank(field.back())) field.pop_back();
        // This also catches an empty text and a comma at the end, where substr starts at the end
        // of the text and gives nothing.
        if (field.empty()) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
        long long v = 0;
        for (char16_t c : field) {
            if (c < u'0' || c > u'9') return refuse(extended, OPOS_EX_OUT_OF_RANGE);
            // v is at most 2147483647 before this step, so the product fits easily into 64 bits.
            v = v * 10 + (c - u'0');
            // A field that does not fit the 32-bit value is out of range, not wrapped.
            if (v > 0x7FFFFFFF) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
        }
        fields[count++] = static_cast<LONG>(v);
        if (comma == std::u16string::npos) break;
        pos = comma + 1;
    }
    if (count != 4) return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    // Held in 64 bits so that the sums below cannot overflow. On an area 512 dots wide, x 100 with
    // width 412 ends exactly at the edge and passes, and 413 is refused. The print direction plays
    // no part in this conversion.
    const long long x = units::UnitsToDots(fields[0], mapMode, Maker(stid::DpiX));
    const long long y = units::UnitsToDots(fields[1], mapMode, Maker(stid::DpiY));
    const long long w = units::UnitsToDots(fields[2], mapMode, Maker(stid::DpiX));
    const long long h = units::UnitsToDots(fields[3], mapMode, Maker(stid::DpiY));
    if (x + w > Maker(stid::PageAreaX) || y + h > Maker(stid::PageAreaY))
        return refuse(extended, OPOS_EX_OUT_OF_RANGE);
    Runtime(stid::PrintAreaX) = static_cast<LONG>(x);
    Runtime(stid::PrintAreaY) = static_cast<LONG>(y);
    Runtime(stid::PrintAreaWidth) = static_cast<LONG>(w);
    Runtime(stid::PrintAreaHeight) = static_cast<LONG>(h);
    return OPOS_SUCCESS;
}

std::u16string CPtrStCommonProperty::GetPageModeArea(LONG mapMode)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d",
                  static_cast<int>(toUnits(Maker(stid::PageAreaX), mapMode, Maker(stid::DpiX))),
                  static_cast<int>(toUnits(Maker(stid::PageAreaY), mapMode, Maker(stid::DpiY))));
    return plat::toUtf16(text);
}

// Converted back from the stored dots, so the text need not repeat digit for digit what was set in
// another unit.
std::u16string CPtrStCommonProperty::GetPageModePrintArea(LONG mapMode)
{
    const LONG dx = Maker(stid::DpiX), dy = Maker(stid::DpiY);
    char text[96];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d",
                  static_cast<int>(toUnits(Runtime(stid::PrintAreaX), mapMode, dx)),
                  static_cast<int>(toUnits(Runtime(stid::PrintAreaY), mapMode, dy)),
                  static_cast<int>(toUnits(Runtime(stid::PrintAreaWidth), mapMode, dx)),
                  static_cast<int>(toUnits(Runtime(stid::PrintAreaHeight), mapMode, dy)));
    return plat::toUtf16(text);
}

LONG CPtrStCommonProperty::SelectPageArea(LONG) { return OPOS_SUCCESS; }

// Without a current font the height stays. The half height drops the remainder: a cell 25 high
// gives 12.
void CPtrStCommonProperty::UpdateLineHeight()
{
    const CPtrFont* f = currentFont();
    if (!f) return;
    FontCell a{};
    f->GetMetrics(&a, nullptr);
    slot(sLineHeight) = Runtime(stid::HalfLineHeight) == 1 ? a[kCellHeight] / 2 : a[kCellHeight];
}

void CPtrStCommonProperty::UpdateLinesToPaperCut()
{
    const LONG distance = Maker(stid::HeadToCutter);
    if (distance == 0) return;
    const LONG spacing = slot(sLineSpacing);
    // Rounded up, because the last printed line has to pass the cutter. A distance of 100 at a
    // spacing of 30 needs (100 + 29) / 30 = 4 lines; three would feed 90. A spacing of 0 gives -1.
    slot(sRecLinesToPaperCut) = spacing == 0 ? -1 : (distance + spacing - 1) / spacing;
}

void CPtrStCommonProperty::UpdateSidewaysMaxLines()
{
    if (slot(sCapLeft90) == 0 && slot(sCapRight90) == 0) {
        slot(sSidewaysMaxLines) = 0;
        return;
    }
    const LONG spacing = slot(sLineSpacing);
    slot(sSidewaysMaxLines) = spacing == 0 ? -1 : (slot(sLineWidth) - Maker(stid::BaseLine)) / spacing + 1;
}

void CPtrStCommonProperty::UpdateSidewaysMaxChars()
{
    if (slot(sCapLeft90) == 0 && slot(sCapRight90) == 0) {
        slot(sSidewaysMaxChars) = 0;
        return;
    }
    const CPtrFont* current = currentFont();
    if (!current) return;
    FontCell chosen{};
    current->GetMetrics(&chosen, nullptr);
    // Leaves *out untouched when the index names no font, so the cell chosen so far stays in use.
    const auto cellAt = [&](LONG index, FontCell* out) {
        if (index < 0) return false;
        const CPtrFont* f = Font(static_cast<size_t>(index));
        if (!f) return false;
        f->GetMetrics(out, nullptr);
        return true;
    };
    const LONG head = Maker(stid::Head);
    // For these two head values the sideways font may differ from the current one: the font at
    // m_rotateFontIndex when m_slipRotateFont is 1, otherwise, for a cell of CharType 2, the first
    // font of CharType 1. If there is none, the loop ends with the last font's cell.
    if (head == 1 || head == 2) {
        if (chosen[kCharType] == 2) {
            if (m_slipRotateFont == 1) {
                cellAt(m_rotateFontIndex, &chosen);
            } else {
                for (const auto& f : m_fonts) {
                    f->GetMetrics(&chosen, nullptr);
                    if (chosen[kCharType] == 1) break;
                }
            }
        } else if (m_slipRotateFont == 1) {
            cellAt(m_rotateFontIndex, &chosen);
        }
    }
    const LONG w = chosen[kCellWidth];
    // An empty cell has width 0; the old count stays instead of a division by zero.
    if (w == 0) return;
    // A cell of CharType 2 counts double. With PageMax 1000 and width 24 that gives 2000 / 24 = 83
    // characters, against 41 for CharType 1. The product is formed in 64 bits.
    const LONG m = chosen[kCharType] == 2 ? 2 : 1;
    slot(sSidewaysMaxChars) = static_cast<LONG>(static_cast<long long>(m) * Maker(stid::PageMax) / w);
}

// 0 stands for a full slip, which has no fixed number of lines. The one-line bit is tested before
// the validation bit, so it wins when both are set. With neither bit the stored value stays and is
// what the call answers.
LONG CPtrStCommonProperty::UpdateSlpMaxLines()
{
    const LONG paper = Maker(stid::Paper);
    if (slot(sCapSlpFullslip) != 0) {
        slot(sSlpMaxLines) = 0;
    } else if (paper & kPaperOneLineSlip) {
        slot(sSlpMaxLines) = 1;
    } else if (paper & kPaperValidation) {
        const LONG spacing = slot(sLineSpacing);
        const LONG height = slot(sLineHeight);
        const LONG length = Maker(stid::ValidationPrintLen);
        // Counts the lines that fit whole into the length. Length 100, height 24 and spacing 20
        // give 76 / 20 + 1 = 4. With spacing 30 three lines fit and the rest of 10 is too low for
        // a fourth; at length 115 the rest is 25 and a fourth fits.
        if (spacing == 0)
            slot(sSlpMaxLines) = -1;
        else if (spacing < height)
            slot(sSlpMaxLines) = (length - height) / spacing + 1;
        else
            slot(sSlpMaxLines) = length / spacing + (length % spacing >= height ? 1 : 0);
    }
    return slot(sSlpMaxLines);
}

// The line height has to come before UpdateSlpMaxLines, which uses it. LineChars is taken from the
// list at the current font index; with an empty list or an index past its end it keeps the stored
// value.
LONG CPtrStCommonProperty::UpdateDerivedValues()
{
    if (!m_lineCharsList.empty()) {
        const LONG entry = LineCharsEntry(Runtime(stid::FontIndex));
        if (entry >= 0) slot(sLineChars) = entry;
    }
    UpdateLineHeight();
    UpdateLinesToPaperCut();
    UpdateSidewaysMaxChars();
    UpdateSidewaysMaxLines();
    return UpdateSlpMaxLines();
}

// Acts when LfMin is -1, and it can raise the spacing but not lower it. Values that depend on the
// spacing are left to the caller.
void CPtrStCommonProperty::KeepSpacingAboveHeight()
{
    if (Maker(stid::LfMin) == -1 && slot(sLineHeight) > slot(sLineSpacing))
        slot(sLineSpacing) = slot(sLineHeight);
}

// The new height has to be known before it is compared with the spacing. With LfMin -1, a spacing
// of 30 and a new cell 33 high, the spacing becomes 33. UpdateSidewaysMaxLines depends on the
// spacing and not on the font, so it runs only in that case.
void CPtrStCommonProperty::ApplyFontChange()
{
    UpdateLineHeight();
    if (Maker(stid::LfMin) == -1 && slot(sLineHeight) > slot(sLineSpacing)) {
        slot(sLineSpacing) = slot(sLineHeight);
        UpdateSidewaysMaxLines();
    }
    UpdateLinesToPaperCut();
    UpdateSidewaysMaxChars();
}

// Refreshes the three counts that are divided by the spacing. The sideways characters depend on
// the font and are left out.
void CPtrStCommonProperty::ApplySpacingChange()
{
    UpdateLinesToPaperCut();
    UpdateSidewaysMaxLines();
    UpdateSlpMaxLines();
}

// The range is tested before the record is touched, so any index may be passed.
bool CPtrStCommonProperty::PaperSelectable(LONG index) const
{
    return index >= 0 && index < kPaperRecords && m_papers[index].dots != 0;
}

// The index must have passed PaperSelectable. LineWidth and LineWidthMax are set together so that
// they agree; FinishPaperSelection has to follow to bring the page area along.
void CPtrStCommonProperty::TakePaperWidth(LONG index)
{
    slot(sLineWidth) = Maker(stid::LineWidthMax) = m_papers[index].dots;
}

void CPtrStCommonProperty::FinishPaperSelection()
{
    UpdateSidewaysMaxLines();
    Maker(stid::PageAreaX) = slot(sLineWidth);
    // The print area shrinks with the paper but does not grow back: from 512 to 384 dots a width
    // of 512 becomes 384, and it stays 384 when the wide paper returns.
    if (slot(sLineWidth) < Runtime(stid::PrintAreaWidth)) Runtime(stid::PrintAreaWidth) = slot(sLineWidth);
}

// Takes the record without any test, even when its width is the present one, where SelectPaper
// would stop. The index must therefore be valid.
void CPtrStCommonProperty::TakePaperRecord(LONG index)
{
    TakePaperWidth(index);
    m_lineCharsList = m_papers[index].lineCharsList;
    if (!m_lineCharsList.empty()) {
        const LONG entry = LineCharsEntry(Runtime(stid::FontIndex));
        if (entry >= 0) slot(sLineChars) = entry;
    }
    UpdateSidewaysMaxLines();
    UpdateSidewaysMaxChars();
    FinishPaperSelection();
}

// Sends the entry at the current font index through SetLineChars, so that everything that hangs on
// the font is worked out again. If the list is too short for the index, the entry is -1 and
// SetLineChars refuses it without a change.
LONG CPtrStCommonProperty::ReapplyLineChars()
{
    LONG lineChars = slot(sLineChars);
    if (!m_lineCharsList.empty()) lineChars = LineCharsEntry(Runtime(stid::FontIndex));
    LONG extended = 0;
    return SetLineChars(lineChars, &extended, 1);
}

LONG CPtrStCommonProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    // The width alone decides: a record with the same number of dots counts as already selected,
    // and its own list is not taken.
    if (m_papers[index].dots == slot(sLineWidth)) return OPOS_SUCCESS;
    TakePaperWidth(index);
    // The font index stays, so LineChars moves to the same place in the new list: at index 1,
    // going from "42,56" to "30,40" turns 56 into 40.
    m_lineCharsList = m_papers[index].lineCharsList;
    if (!m_lineCharsList.empty()) {
        const LONG entry = LineCharsEntry(Runtime(stid::FontIndex));
        if (entry >= 0) slot(sLineChars) = entry;
    }
    FinishPaperSelection();
    return OPOS_SUCCESS;
}

LONG CPtrStCommonProperty::SelectPaperByFonts(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    if (m_papers[index].dots == slot(sLineWidth)) return OPOS_SUCCESS;
    TakePaperWidth(index);
    // The difference from SelectPaper: the list comes from MakeLineCharsList, and the one in the
    // paper record is not used. SetPropertyNumber takes this way when HasRegisteredFonts answers
    // 1.
    m_lineCharsList = MakeLineCharsList();
    if (!m_lineCharsList.empty()) {
        const LONG entry = LineCharsEntry(Runtime(stid::FontIndex));
        if (entry >= 0) slot(sLineChars) = entry;
    }
    FinishPaperSelection();
    return OPOS_SUCCESS;
}

// 42 and 56 become "42,56", the form LineCharsEntry parses. No values give an empty text, which
// the callers of the list treat as no list.
std::u16string CPtrStCommonProperty::formatNumbers(const std::vector<LONG>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(values[i]);
    }
    return plat::toUtf16(text);
}

}   // namespace printerkit
