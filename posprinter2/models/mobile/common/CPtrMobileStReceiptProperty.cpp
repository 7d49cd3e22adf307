#include "posprinter2/models/mobile/common/CPtrMobileStReceiptProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/CodePageCells.h"
#include "posshared/COposRegistry.h"
#include "posshared/Refusal.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using namespace printerkit::stid;
using printerkit::CPtrFont;
using printerkit::FontCell;
namespace tables = printerkit::tables;
using mobile::CellRow;
using mobile::Table;

namespace {

constexpr LONG kNarrowLineWidth = 546;

// A cell of the tables: single-byte w x h with its number, and a double-byte cell (none: all zeros
// but the code page -1) magnified up to dualMax.
FontCell singleCell(LONG width, LONG height, LONG number) { return CPtrFont::Cell(width, height, number); }
FontCell dualCell(LONG width, LONG height, LONG number, LONG dualMax)
{
    FontCell c = CPtrFont::Cell(width, height, number);
    c[printerkit::kWidthMax] = c[printerkit::kHeightMax] = dualMax;
    return c;
}
constexpr FontCell kNoDual = {0, 0, 0, 0, 0, 0, -1, 0, 0};

CellRow ankFont(LONG width, LONG height, LONG number) { return {singleCell(width, height, number), kNoDual}; }
CellRow dualFont(LONG width, LONG height, LONG number, LONG dualWidth, LONG dualNumber, LONG dualMax)
{
    return {singleCell(width, height, number), dualCell(dualWidth, 24, dualNumber, dualMax)};
}

// The 203 dpi reference table of the kit without its model's values (fonts, papers, widths,
// resolutions, images, mechanism) and with the bar codes every family here prints.
Table commonTable()
{
    Table t = printerkit::compact203::ReceiptTable(printerkit::compact203::Layout::Normal);
    t.cells.clear();
    t.papers.clear();
    tables::Drop(t, {LineWidth, CapRecPapercut, CapNearEndSensor, DpiX, DpiY, BasePitchX, BasePitchY, LineWidthMax,
                     LfDpi, PageMax, Bitmap, BmpDownloadY, BmpDownloadXY, BmpRasterX, BmpRasterY, RasterBandX,
                     RasterBandY, GraphicsNVX, GraphicsNVY, BmpQualityDpiX, BmpQualityDpiY, BmpSpeedDpiX,
                     BmpSpeedDpiY, DBmpQualityDpiX, DBmpQualityDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY, Cutter,
                     HeadToCutter, Paper, PageAreaX, PageAreaY, FontIndex, RecLineCharsList, LengthStepList});
    tables::Set(t, {{Barcode, 8183}});
    return t;
}

// The F172 values over the common ones.
Table f172Table()
{
    Table t = commonTable();
    t.cells = {ankFont(12, 24, 0), ankFont(9, 17, 1)};
    tables::SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 576);
    tables::SetAll(t, {DpiX, DpiY, BasePitchX, BasePitchY, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX,
                       DBmpQualityDpiY},
                   203);
    tables::SetAll(t, {BmpSpeedDpiX, BmpSpeedDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY}, 101);
    tables::SetAll(t, {PageMax, PageAreaY}, 2400);
    tables::Set(t, {{CapNearEndSensor, 0},
                    {CapRecPapercut, 0},
                    {Bitmap, 1146},
                    {BmpDownloadY, 384},
                    {BmpDownloadXY, 98304},
                    {BmpRasterX, 1024},
                    {BmpRasterY, 4095},
                    {RasterBandX, 1024},
                    {RasterBandY, 256},
                    {GraphicsNVX, 1024},
                    {GraphicsNVY, 1200},
                    {Cutter, 0},
                    {HeadToCutter, 100},
                    {Paper, 17},
                    {FontIndex, 0}});
    tables::SetText(t, RecLineCharsList, u"48,64");
    tables::SetText(t, LengthStepList, u"");
    t.papers = {{0, 79.5, 576, u"48,64"}, {1, 79.5, 546, u"42,60"}, {2, 57.5, 384, u"32,42"}, {3, 57.5, 384, u"29,42"}};
    return t;
}

// The F472 values over the F172 ones: a 58 mm printer with five fonts.
Table f472Table()
{
    Table t = f172Table();
    t.cells = {dualFont(12, 24, 0, 24, 0, 8), dualFont(10, 24, 1, 24, 1, 8), dualFont(9, 24, 2, 24, 2, 8),
               dualFont(8, 16, 3, 24, 3, 8), dualFont(9, 17, -2, 24, -2, 8)};
    tables::SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 384);
    tables::Set(t, {{HeadToCutter, 103}, {Paper, 16}, {FontIndex, 2}});
    tables::SetText(t, RecLineCharsList, u"32,38,42,48");
    t.papers = {{0, 57.5, 384, u"32,38,42,48"}};
    return t;
}

Table cellsOnly(std::vector<CellRow> cells)
{
    Table t;
    t.cells = std::move(cells);
    return t;
}

std::vector<CellRow> f172MltFonts() { return {dualFont(12, 24, 0, 24, 0, 2), dualFont(9, 17, 1, 24, 1, 2)}; }
std::vector<CellRow> f172MultiFontFonts() { return {dualFont(12, 24, 0, 24, 0, 2), dualFont(9, 17, 1, 24, 0, 2)}; }
std::vector<CellRow> narrowFonts() { return {dualFont(13, 24, 0, 26, 0, 8), dualFont(9, 17, 1, 26, 1, 8)}; }

using posshared::refuse;

// The double-byte cells of the multi-font editions: F172's two fonts by the rule most multi-font
// stations share (26 dots wide on the narrow set); F472's five by each cell's font number.
const multifont::CodePageCellRule& f172MultiFontCells()
{
    static const multifont::CodePageCellRule rule = {2, multifont::WideFirstFontCells()};
    return rule;
}

const multifont::CodePageCellRule& f472MultiFontCells()
{
    using multifont::CellFonts;
    using multifont::kAnyCodePage;
    using multifont::kAnyState;
    static const multifont::CodePageCellRule rule = {5,
                                                     {
                                                         {CellFonts::Number, 1, 932, kAnyState, 20, 24},
                                                         {CellFonts::Number, 2, 932, kAnyState, 20, 24},
                                                         {CellFonts::Number, 3, 932, kAnyState, 16, 16},
                                                         {CellFonts::Number, -2, 932, kAnyState, 16, 16},
                                                         {CellFonts::Number, 0, kAnyCodePage, kAnyState, 24, 24},
                                                         {CellFonts::All, 0, 949, kAnyState, 16, 16},
                                                         {CellFonts::All, 0, kAnyCodePage, kAnyState, 24, 24},
                                                     }};
    return rule;
}

}   // namespace

const Table& mobile::CommonStationTable()
{
    static const Table t = commonTable();
    return t;
}

const Table& mobile::F172ReceiptTable()
{
    static const Table t = f172Table();
    return t;
}

const Table& mobile::F472ReceiptTable()
{
    static const Table t = f472Table();
    return t;
}

// ---- F172

CPtrF172StReceiptProperty::~CPtrF172StReceiptProperty() = default;

LONG CPtrF172StReceiptProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    if (id == stid::NarrowFontSet) return m_narrowSet;
    if (id == stid::PaperLayoutCode) {
        *value = m_layoutCode;
        return 1;
    }
    return CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
}

LONG CPtrF172StReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode)
{
    if (id == stid::PaperLayoutCode) {
        if (extended) *extended = 0;
        if (!internal) return OPOS_E_ILLEGAL;
        m_layoutCode = value;
        return OPOS_SUCCESS;
    }
    return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
}

LONG CPtrF172StReceiptProperty::LoadCustomValues(const std::u16string& deviceName)
{
    if (!deviceName.empty()) m_deviceKey = deviceName;
    return LoadStationOverrides(deviceName, CustomRequired::No,
                                MetricOverridesToCurrentFont() ? MetricsTo::CurrentFont
                                                               : MetricsTo::EveryFont);
}

LONG CPtrF172StReceiptProperty::InitValues()
{
    ApplyTable(mobile::F172ReceiptTable());
    m_narrowSet = 0;
    return 1;
}

std::vector<CellRow> CPtrF172StReceiptProperty::WideFonts() const { return mobile::F172ReceiptTable().cells; }

CellRow CPtrF172StReceiptProperty::WideExtraFont() const { return mobile::F172ReceiptTable().cells.front(); }

bool CPtrF172StReceiptProperty::DefaultLineCharsConfigured() const
{
    return mobile::DefaultLineCharsConfigured(m_deviceKey);
}

void CPtrF172StReceiptProperty::InstallFonts(const std::vector<CellRow>& fonts, const CellRow& extra)
{
    const LONG number = CurrentFontKind();
    ReplaceFonts(fonts, extra);
    AssignNumber(FontIndex, FontIndexOfKind(number, Number(FontIndex)));
}

LONG CPtrF172StReceiptProperty::UseNarrowFontSet()
{
    const std::vector<CellRow> narrow = narrowFonts();
    InstallFonts(narrow, narrow.front());
    tables::Table width;
    tables::SetAll(width, {LineWidth, LineWidthMax, PageAreaX}, kNarrowLineWidth);
    tables::Set(width, {{BasePitchY, 203}});
    ApplyValues(width);
    return ReapplyLineChars();
}

LONG CPtrF172StReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    if (!DefaultLineCharsConfigured()) AssignNumber(FontIndex, 0);
    if (index == 1 || index == 3) {
        if (m_narrowSet == 0) UseNarrowFontSet();
        m_narrowSet = 1;
    } else if (m_narrowSet != 0) {
        // A wide record after the narrow set: the class's own fonts again, the font kept by number.
        InstallFonts(WideFonts(), WideExtraFont());
        ApplyFontChange();
        m_narrowSet = 0;
    }
    TakePaperRecord(index);
    return OPOS_SUCCESS;
}

CPtrF172StReceiptMltProperty::~CPtrF172StReceiptMltProperty() = default;

LONG CPtrF172StReceiptMltProperty::InitValues()
{
    CPtrF172StReceiptProperty::InitValues();
    static const Table fonts = cellsOnly(f172MltFonts());
    ApplyTable(fonts);
    return 1;
}

std::vector<CellRow> CPtrF172StReceiptMltProperty::WideFonts() const { return f172MltFonts(); }

CPtrF172MultiFontStReceiptProperty::~CPtrF172MultiFontStReceiptProperty() = default;

LONG CPtrF172MultiFontStReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                           LONG mapMode)
{
    return multifont::SetNumberOrCodePage<CPtrF172StReceiptProperty>(*this, id, value, extended, internal, mapMode);
}

LONG CPtrF172MultiFontStReceiptProperty::InitValues()
{
    CPtrF172StReceiptProperty::InitValues();
    InstallFonts(WideFonts(), WideExtraFont());
    return 1;
}

std::vector<CellRow> CPtrF172MultiFontStReceiptProperty::WideFonts() const { return f172MultiFontFonts(); }

CellRow CPtrF172MultiFontStReceiptProperty::WideExtraFont() const { return f172MultiFontFonts().front(); }

void CPtrF172MultiFontStReceiptProperty::SetFontMetric(LONG, LONG codePage)
{
    multifont::ApplyCodePageCells(f172MultiFontCells(), codePage,
                                  NarrowFontSetInstalled() ? multifont::kNarrowFonts : multifont::kAnyState,
                                  FontCount(), [this](size_t i) { return MutableFont(i); });
}

// ---- F472

CPtrF472StReceiptProperty::~CPtrF472StReceiptProperty() = default;

LONG CPtrF472StReceiptProperty::InitValues()
{
    ApplyTable(mobile::F472ReceiptTable());
    return 1;
}

LONG CPtrF472StReceiptProperty::SetLineChars(LONG value, LONG* extended, LONG raw)
{
    if (extended) *extended = 0;
    if (Number(CapPresent) == 0) return refuse(extended, OPOS_EX_NO_STATION);
    return SetLineCharsByKind(value, extended, raw);
}

LONG CPtrF472StReceiptProperty::SetLineHeight(LONG value, LONG* extended, LONG raw, LONG mapMode)
{
    return SetLineHeightByKind(value, extended, raw, mapMode);
}

CPtrF472MultiFontStReceiptProperty::~CPtrF472MultiFontStReceiptProperty() = default;

LONG CPtrF472MultiFontStReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                           LONG mapMode)
{
    return multifont::SetNumberOrCodePage<CPtrF472StReceiptProperty>(*this, id, value, extended, internal, mapMode);
}

void CPtrF472MultiFontStReceiptProperty::SetFontMetric(LONG, LONG codePage)
{
    multifont::ApplyCodePageCells(f472MultiFontCells(), codePage, multifont::kAnyState, FontCount(),
                                  [this](size_t i) { return MutableFont(i); });
}

}   // namespace posprinter2
