/*
 * Fills the receipt station's values and keeps its fonts and line width in step with the paper.
 * InitValues installs a table built once and shared by the instances; LoadCustomValues then reads
 * the paper index from the registry, and SelectPaper and SetFontMetric work from that index. Until
 * a value is found the index is -1, and SelectPaper then installs no font set and takes only the
 * record. The custom values therefore have to be loaded before a paper is selected if its fonts
 * are to follow.
 */
#include "posprinter2/models/mobile/v362/CPtrV362StReceiptProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/common/CPtrMobileStReceiptProperty.h"
#include "posprinter2/models/shared/CodePageCells.h"
#include "posshared/COposRegistry.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <vector>

namespace posprinter2 {

using namespace plat::opos;
using namespace printerkit::stid;
namespace tables = printerkit::tables;
using tables::CellRow;
using tables::Table;

namespace {

// Every cell of this printer magnifies its double-byte half up to 2.
constexpr LONG kDualMax = 2;

CellRow font(LONG width, LONG height, LONG number, LONG dualWidth)
{
    return tables::Cell(width, height, number, dualWidth, 24, kDualMax);
}

// The font set of a paper index: set 1 the 13-dot fonts of the 552-dot paper; 0, 2 and 3 the
// 12-dot ones.
std::vector<CellRow> paperFonts(LONG set)
{
    if (set == 1) return {font(13, 24, 0, 26), font(10, 17, 1, 26)};
    return {font(12, 24, 0, 24), font(9, 17, 1, 24)};
}

// The label printer's values over the F172 receipt table.
Table v362Table()
{
    // The values below are written into a copy, so the F172 table itself stays unchanged.
    Table t = mobile::F172ReceiptTable();
    t.cells = {font(12, 24, 0, 20), font(9, 17, 1, 20)};
    tables::Set(t, {{CapRecPapercut, 1},
                    {BasePitchY, 406},
                    {Bitmap, 1658},
                    {BmpDownloadY, 368},
                    {RasterBandY, 831},
                    {GraphicsNVX, 8192},
                    {GraphicsNVY, 2304},
                    {BmpSpeedDpiY, 67},
                    {Cutter, 50},
                    {HeadToCutter, 153}});
    tables::SetText(t, LengthStepList,
                    u"80,160,240,320,400,480,560,640,720,800,880,960,1040,1120,1200,1280,1360,1440,1520,1600,"
                    u"1680,1760,1840,1920,2000,2080,2160,2240,2320,2400,2480");
    // Each list holds the line lengths of the two fonts, the width divided by the cell width and
    // rounded down: 552 / 13 = 42 and 552 / 10 = 55, 420 / 12 = 35 and 420 / 9 = 46. A changed
    // width or cell needs its list changed too.
    t.papers = {{0, 80.0, 576, u"48,64"}, {1, 80.0, 552, u"42,55"}, {2, 58.0, 420, u"35,46"}, {3, 40.0, 280, u"23,31"}};
    return t;
}

const Table& table()
{
    static const Table t = v362Table();
    return t;
}

// Both fonts by the rule most multi-font stations share, 26 dots wide on paper index 1.
const multifont::CodePageCellRule& codePageCells()
{
    static const multifont::CodePageCellRule rule = {2, multifont::WideFirstFontCells()};
    return rule;
}

}   // namespace

CPtrV362StReceiptProperty::~CPtrV362StReceiptProperty() = default;

LONG CPtrV362StReceiptProperty::InitValues()
{
    ApplyTable(table());
    return 1;
}

LONG CPtrV362StReceiptProperty::SetupExFonts(const std::u16string&, LONG) { return 0; }

LONG CPtrV362StReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode)
{
    LONG result = OPOS_SUCCESS;
    if (id & multifont::kFontMetricBit) {
        if (extended) *extended = 0;
        SetFontMetric(id, value);
    } else {
        result = CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
    }
    // The base's result is still what the caller gets, even when it was not success and the value
    // has been stored here.
    if (id == HeadToCutter) {
        AssignNumber(HeadToCutter, value);
        UpdateLinesToPaperCut();
    }
    return result;
}

LONG CPtrV362StReceiptProperty::LoadCustomValues(const std::u16string& deviceName)
{
    // An empty name keeps the key of an earlier call.
    if (!deviceName.empty()) m_deviceKey = deviceName;
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::toUtf8(m_deviceKey).c_str(), 0) != posshared::kRegOk) return 0;
    DWORD index = 0;
    // The index is stored unchecked; SelectPaper tests its range before it picks a font set.
    if (reg.QueryDword("OptionPaperIndex", &index) == posshared::kRegOk) m_paperIndex = static_cast<LONG>(index);
    return LoadStationOverrides(m_deviceKey, CustomRequired::Yes, MetricsTo::CurrentFont);
}

void CPtrV362StReceiptProperty::SetFontMetric(LONG, LONG codePage)
{
    multifont::ApplyCodePageCells(codePageCells(), codePage,
                                  m_paperIndex == 1 ? multifont::kNarrowFonts : multifont::kAnyState, FontCount(),
                                  [this](size_t i) { return MutableFont(i); });
}

bool CPtrV362StReceiptProperty::IsDefaultLineCharsSet() const
{
    return mobile::DefaultLineCharsConfigured(m_deviceKey);
}

LONG CPtrV362StReceiptProperty::UsePaperFontSet(LONG set)
{
    if (set < 0 || set >= kFontSets) return OPOS_E_ILLEGAL;
    // Read before the list is replaced, because the number is what finds the same font again in
    // the new list.
    const LONG number = CurrentFontKind();
    const std::vector<CellRow> fonts = paperFonts(set);
    ReplaceFonts(fonts, fonts.front());
    Table width;
    tables::SetAll(width, {LineWidth, LineWidthMax, PageAreaX}, kFontSetWidth[set]);
    ApplyValues(width);
    AssignNumber(FontIndex, FontIndexOfKind(number, Number(FontIndex)));
    // Comes last, as the line length depends on the width and the font set above.
    return ReapplyLineChars();
}

LONG CPtrV362StReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    // The font index is set first so that UsePaperFontSet, which keeps the current font, carries
    // it into the new list.
    if (!IsDefaultLineCharsSet()) AssignNumber(FontIndex, m_paperIndex == 2 || m_paperIndex == 3 ? 1 : 0);
    if (m_paperIndex >= 0 && m_paperIndex < kFontSets) UsePaperFontSet(m_paperIndex);
    // Taken after the font set, so the record's width wins: record 0 selected on paper index 2
    // first gets 420 and then 576.
    TakePaperRecord(index);
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
