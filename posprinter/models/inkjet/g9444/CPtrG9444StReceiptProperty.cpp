/*
 * Holds the values of the receipt and slip stations and changes them when a paper or a character
 * pitch is selected. InitValues applies a complete table and keeps the line-character texts of
 * both pitches. Selecting a paper changes widths and page length; selecting a pitch changes cell
 * widths and texts. Both then refresh the line characters and sideways limits derived from them.
 * The two typeface-state ids are answered by TypefaceValues before the common store sees them.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444StReceiptProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/G9444Ids.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;

// Record A / record B widths of the two cells in the Standard and Increased pitches.
constexpr LONG kPitchWidths[2][2][2] = {{{12, 24}, {9, 24}}, {{11, 22}, {8, 22}}};

// The two texts are the characters per line of the two cells, the dots divided by the cell width
// and rounded down. For 480 dots, widths 12 and 9 give 40,53 and widths 11 and 8 give 43,60. A
// change to the dots or to kPitchWidths must be carried into these texts.
struct InkjetPaper {
    double millimetres;
    LONG dots;
    const char16_t* standard;
    const char16_t* increased;
    LONG pageMax;
};
// The row number is the paper index used by SelectPaper, so the order matters. Narrower paper has
// a longer page: 512 dots go with 832, 360 dots with 1176.
constexpr InkjetPaper kReceiptPapers[] = {
    {76.0, 480, u"40,53", u"43,60", 880},
    {82.5, 512, u"42,56", u"46,64", 832},
    {69.5, 432, u"36,48", u"39,54", 984},
    {57.5, 360, u"30,40", u"32,45", 1176},
};

// The values common to both stations: the 203 dpi reference table at 180 dpi with the inkjet
// images, cartridges and pitches.
Table inkjetTable(LONG width, const char16_t* list, LONG pageMax)
{
    // A copy of the reference table is edited, so anything not set below keeps its reference
    // value.
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    t.cells = {Cell(12, 24, 0, 24, 24, 2), Cell(9, 17, 1, 24, 24, 2)};
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, width);
    SetAll(t, {PageMax, PageAreaY}, pageMax);
    SetAll(t, {DpiX, DpiY, BasePitchX, BasePitchY, LfDpi}, 180);
    SetAll(t, {BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY}, 180);
    SetAll(t, {BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 90);
    Set(t,
        {{BmpSpeedDpiY, 60},
         {CapNearEndSensor, 1},
         {CapCartridgeSensor, 0xF},
         {LfMin, 0},
         {LfMax, 255},
         {Barcode, compact203::kBarcodeWithExtraSymbols},
         {Bitmap, 0x43C},
         {BmpRasterX, 255},
         {BmpRasterY, 4607},
         {BmpVariableX, 2048},
         {BmpVariableY, 64},
         {RasterBandX, 2048},
         {RasterBandY, 64},
         {GraphicsDownloadX, 8192},
         {GraphicsDownloadY, 2304},
         {GraphicsNVX, 8192},
         {GraphicsNVY, 2304},
         {DownloadMemorySize, 0},
         {Head, 4},
         {FontSizeSelectable, 1}});
    SetText(t, FontSizeList, u"0:Standard,1:Increased");
    SetText(t, RecLineCharsList, list);
    // The reference table's papers do not apply here. The receipt adds its own rows afterwards,
    // and the slip stays without any.
    t.papers.clear();
    return t;
}

Table receiptTable()
{
    // These are the values of paper row 0, so the station starts out consistent with that paper.
    Table t = inkjetTable(480, u"40,53", 880);
    Set(t,
        {{CapSlpFullslip, 0},
         {CapRecPapercut, 1},
         {ReverseFeedMax, 0},
         {Cutter, 0x22},
         {HeadToCutter, 194},
         {Paper, 0x11},
         {FunctionFlags, 3},
         {PaperLayoutSelectable, 0},
         {PeelerSelectable, 0},
         {AutoCutterSelectable, 0}});
    SetText(t, PaperLayoutList, u"");
    // The table takes only the Standard texts, as that is the starting pitch; InitValues keeps the
    // Increased ones separately.
    for (int k = 0; k < 4; ++k)
        t.papers.push_back(
            {k, kReceiptPapers[k].millimetres, kReceiptPapers[k].dots, kReceiptPapers[k].standard});
    return t;
}

// The list must fit the width at the Standard cells: 576 dots give 48,64 and 960 dots give 80,106.
Table slipTable(LONG width, const char16_t* list, LONG pageMax)
{
    Table t = inkjetTable(width, list, pageMax);
    Set(t,
        {{CapSlpFullslip, 1},
         {CapRecPapercut, 0},
         {ReverseFeedMax, 255},
         {Cutter, 0},
         {HeadToCutter, 0},
         {Paper, 0x20},
         {FunctionFlags, 0x10003},
         {EndorsementSelectable, 0}});
    SetText(t, RecBarCodeRotationList, u"0,180");
    return t;
}

// Used as indexes into the array in rows(), so both must keep the same order.
enum Rows { kReceipt, kG9444Slip, kG9555Slip };

const Table& rows(Rows which)
{
    // Built once on first use and then shared by all stations, which is why callers get a const
    // reference.
    static const Table all[] = {receiptTable(), slipTable(576, u"48,64", 736),
                                slipTable(960, u"80,106", 440)};
    return all[which];
}

// The two cells in a pitch; a station without them is left alone.
bool applyPitchWidths(CPtrFont* first, CPtrFont* second, LONG set)
{
    // Checked before either cell is touched, so a pitch is never applied to one cell only.
    if (!first || !second) return false;
    CPtrFont* cells[2] = {first, second};
    for (int c = 0; c < 2; ++c) {
        FontCell a{}, b{};
        // The metrics are read first and written back, so everything except the width survives.
        // Pitch 1 on the second cell sets record A to 8 and record B to 22.
        cells[c]->GetMetrics(&a, &b);
        a[kCellWidth] = kPitchWidths[set][c][0];
        b[kCellWidth] = kPitchWidths[set][c][1];
        cells[c]->SetMetrics(a, b);
    }
    return true;
}

}   // namespace

// The return value says whether the id belongs here, and the outcome goes to result. A read
// without raw is still handled, but yields value 0 and result 0.
bool inkjet::TypefaceValues::Get(LONG id, LONG* value, LONG raw, LONG* result) const
{
    if (id != g9444id::TypefaceState && id != g9444id::TypefaceStateSaved) return false;
    *value = 0;
    *result = 0;
    if (raw) {
        *value = id == g9444id::TypefaceState ? m_state : m_saved;
        *result = 1;
    }
    return true;
}

bool inkjet::TypefaceValues::Set(LONG id, LONG value, LONG internal, LONG* result)
{
    if (id != g9444id::TypefaceState && id != g9444id::TypefaceStateSaved) return false;
    // Only internal writes may change these states. The refusal still returns true, so the caller
    // reports the error instead of trying the common store.
    if (!internal) {
        *result = OPOS_E_ILLEGAL;
        return true;
    }
    (id == g9444id::TypefaceState ? m_state : m_saved) = value;
    *result = OPOS_SUCCESS;
    return true;
}

// ---- Receipt ----

LONG CPtrG9444StReceiptProperty::InitValues()
{
    ApplyTable(rows(kReceipt));
    // Everything is emptied first, so any paper record beyond the four rows has no text and a page
    // length of 0.
    for (auto& texts : m_pitchTexts) texts.fill(std::u16string());
    m_paperPageMax.fill(0);
    for (size_t k = 0; k < std::size(kReceiptPapers); ++k) {
        m_pitchTexts[0][k] = kReceiptPapers[k].standard;
        m_pitchTexts[1][k] = kReceiptPapers[k].increased;
        m_paperPageMax[k] = kReceiptPapers[k].pageMax;
    }
    m_typeface.Reset();
    return 1;
}

LONG CPtrG9444StReceiptProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    LONG result = 0;
    if (m_typeface.Get(id, value, raw, &result)) return result;
    return CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
}

LONG CPtrG9444StReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                   LONG mapMode)
{
    // The extended code may be omitted, and it is cleared before either store handles the write.
    if (extended) *extended = 0;
    LONG result = 0;
    if (m_typeface.Set(id, value, internal, &result)) return result;
    return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
}

LONG CPtrG9444StReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    const PaperRecord& paper = Paper(static_cast<int>(index));
    // A paper as wide as the current one succeeds at once and leaves the other values alone.
    if (paper.dots == Number(LineWidth)) return OPOS_SUCCESS;
    AssignNumber(LineWidth, paper.dots);
    AssignNumber(LineWidthMax, paper.dots);
    // The paper records carry the texts of the pitch in force, since SelectCharacterPitch rewrites
    // them, so a paper change keeps the pitch.
    LineCharsList() = paper.lineCharsList;
    if (!LineCharsList().empty()) {
        const LONG entry = LineCharsEntry(Number(FontIndex));
        // A negative entry means the list has none for the current font, and LineChars then keeps
        // its value.
        if (entry >= 0) AssignNumber(LineChars, entry);
    }
    // Runs once the new width is stored, while the sideways character update waits until PageMax
    // is stored too.
    UpdateSidewaysMaxLines();
    const LONG pageMax = m_paperPageMax[static_cast<size_t>(index)];
    AssignNumber(PageMax, pageMax);
    UpdateSidewaysMaxChars();
    AssignNumber(PageAreaX, paper.dots);
    AssignNumber(PageAreaY, pageMax);
    return OPOS_SUCCESS;
}

LONG CPtrG9444StReceiptProperty::SelectCharacterPitch(LONG set)
{
    if (set != 0 && set != 1) return 0;
    if (!applyPitchWidths(MutableFont(0), MutableFont(1), set)) return 0;
    // The current paper is recognised by its text, which differs between all rows in both pitches.
    // This must happen before the records are rewritten below. If no row matches, row 0 is taken.
    int current = 0;
    for (int k = 0; k < kPaperRecords; ++k) {
        if (Paper(k).lineCharsList == LineCharsList()) {
            current = k;
            break;
        }
    }
    // Holds nothing but paper rows: the same papers and dots with the texts of the new pitch.
    Table lists;
    for (int k = 0; k < kPaperRecords; ++k)
        lists.papers.push_back(
            {k, Paper(k).millimetres, Paper(k).dots, m_pitchTexts[set][static_cast<size_t>(k)]});
    ApplyValues(lists);
    // The station stays on its paper but takes the new text: at 512 dots, 42,56 becomes 46,64.
    LineCharsList() = Paper(current).lineCharsList;
    if (!LineCharsList().empty()) {
        const LONG entry = LineCharsEntry(Number(FontIndex));
        if (entry >= 0) AssignNumber(LineChars, entry);
    }
    UpdateSidewaysMaxChars();
    return 1;
}

// ---- Slip ----

void CPtrG9444StSlipProperty::SetPitchTexts(const std::u16string& standard, const std::u16string& increased)
{
    m_pitchTexts = {standard, increased};
}

LONG CPtrG9444StSlipProperty::InitValues()
{
    ApplyTable(rows(kG9444Slip));
    SetPitchTexts(u"48,64", u"52,72");
    m_typeface.Reset();
    return 1;
}

LONG CPtrG9555StSlipProperty::InitValues()
{
    // The G9444 values go in first and are then overwritten, for instance width 576 by 960. The
    // typeface state is reset by that first call.
    CPtrG9444StSlipProperty::InitValues();
    ApplyTable(rows(kG9555Slip));
    SetPitchTexts(u"80,106", u"87,120");
    return 1;
}

LONG CPtrG9444StSlipProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    LONG result = 0;
    if (m_typeface.Get(id, value, raw, &result)) return result;
    return CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
}

LONG CPtrG9444StSlipProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                LONG mapMode)
{
    if (extended) *extended = 0;
    LONG result = 0;
    if (m_typeface.Set(id, value, internal, &result)) return result;
    return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
}

LONG CPtrG9444StSlipProperty::SelectCharacterPitch(LONG set)
{
    if (set != 0 && set != 1) return 0;
    if (!applyPitchWidths(MutableFont(0), MutableFont(1), set)) return 0;
    // A slip has one width, so the text is picked by pitch alone, without a search for the paper:
    // 48,64 or 52,72 on the G9444.
    LineCharsList() = m_pitchTexts[static_cast<size_t>(set)];
    if (!LineCharsList().empty()) {
        const LONG entry = LineCharsEntry(Number(FontIndex));
        if (entry >= 0) AssignNumber(LineChars, entry);
    }
    UpdateSidewaysMaxChars();
    return 1;
}

}   // namespace posprinter
