/*
 * Holds the receipt station values of the F17 and F25II models and the special font that can stand
 * in for the normal ones. Each model's InitValues applies one of the tables built once in rows().
 * From then on property writes drive the station: a paper width recomputes the line width and
 * characters per line, and the special font switch saves the normal font values, shows its own and
 * later puts them back. The paper type has to be stored before the width, because
 * GetPaperLineWidth chooses the dots by it.
 */
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/MobileLayout.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "posshared/Refusal.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <string>

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;

// The one magnification fills both limits of the cell.
FontCell record(LONG width, LONG height, LONG charType, LONG kind, LONG magnification)
{
    return {width, height, charType, kind, magnification, magnification, -1, 0, 0};
}

// A cell whose double-byte record is empty (the single-byte receipts).
CellRow ankCell(LONG width, LONG height, LONG kind)
{
    return {record(width, height, 1, kind, 8), record(0, 0, 0, 0, 0)};
}
// A cell with a 24 x 24 double-byte record magnified up to the given factor.
CellRow mltCell(LONG width, LONG height, LONG kind, LONG dualMax)
{
    return {record(width, height, 1, kind, 8), record(24, 24, 1, kind, dualMax)};
}

std::vector<CellRow> threeCells()
{
    return {mltCell(12, 24, 0, 8), mltCell(10, 24, 1, 8), mltCell(8, 16, 2, 8)};
}

// The rows below are initialised by position, so a field added or moved here has to be added or
// moved in each row. The list holds the characters per line of each font: the width divided by the
// cell width, rounded down.
struct MobileModel {
    LONG width;
    const char16_t* list;
    double paper0mm;
    LONG fontIndex, papercut, cutter, headToCutter, markFeed, pageMax, bitmap, rasterX, rasterY, bandX, nvX,
        nvY, speedY, paper, autoCutter, value8000F;
};

// 576 dots give 48 characters of the 12-dot font and 64 of the 9-dot font.
constexpr MobileModel kF17 = {576,  u"48,64", 79.5, 0,    0,    0,   100,  0, 1662, 0x47A,
                              1024, 4095,     1024, 1024, 1200, 101, 0x10, 1, 0};
// 546 / 13 is 42 and 546 / 9 is 60, the remainder being dropped.
constexpr MobileModel kF17Mode42C = {546,   u"42,60", 79.5, 0,    0,    0,  100,  0, 1662, 0x27A,
                                     16384, 2303,     2048, 8192, 2304, 67, 0x10, 1, 0};
constexpr MobileModel kLabelAnk = {388, u"32,38,48", 58.0, 1,    0,    0,   136,  0xD, 1624, 0x7A,
                                   1,   1,           1024, 1024, 1200, 101, 0x10, 0,   1};
constexpr MobileModel kF25II = {420,  u"35,42,52", 57.5, 1,    1,    0x22, 72,   0, 1624, 0x47A,
                                1024, 4095,        1024, 1024, 1200, 101,  0x11, 0, 1};

// The 203 dpi reference table with the mobile printers' common values and the model's row.
Table mobileTable(const MobileModel& m, std::vector<CellRow> cells)
{
    // Values not set below stay those of the reference table.
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    t.cells = std::move(cells);
    // These three widths move together; ApplyPaperWidth later rewrites the same three.
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, m.width);
    SetAll(t, {PageMax, PageAreaY}, m.pageMax);
    Set(t,
        {{BasePitchY, 203},
         {Barcode, compact203::kBarcodeWithExtraSymbols},
         {FontIndex, m.fontIndex},
         {CapRecPapercut, m.papercut},
         {Cutter, m.cutter},
         {HeadToCutter, m.headToCutter},
         {CapRecMarkFeed, m.markFeed},
         {Bitmap, m.bitmap},
         {BmpRasterX, m.rasterX},
         {BmpRasterY, m.rasterY},
         {RasterBandX, m.bandX},
         {GraphicsNVX, m.nvX},
         {GraphicsNVY, m.nvY},
         {BmpSpeedDpiY, m.speedY},
         {Paper, m.paper},
         {AutoCutterSelectable, m.autoCutter},
         {stid::HriFont, m.value8000F}});
    SetText(t, LengthStepList, u"");
    SetText(t, RecLineCharsList, m.list);
    t.papers = {{0, m.paper0mm, m.width, m.list}};
    return t;
}

Table f25IITable()
{
    Table t = mobileTable(kF25II, threeCells());
    // The second paper, index 1, is wider: 432 dots over cells of 12, 10 and 8 give 36, 43 and 54.
    t.papers.push_back({1, 59.5, 432, u"36,43,54"});
    return t;
}

// A table with fonts and no values, meant to go on top of a full one, as the Mlt stations'
// InitValues do.
Table cellsOnly(std::vector<CellRow> cells)
{
    Table t;
    t.cells = std::move(cells);
    return t;
}

MobileModel f25IILabel()
{
    MobileModel m = kLabelAnk;
    m.bitmap = 0x47A;
    return m;
}

// The order must match the array in rows(), which is indexed by these values.
enum Rows {
    kF17Table,
    kF17MltCells,
    kMode42CTable,
    kMode42CMltCells,
    kLabelAnkTable,
    kF25IITable,
    kF25IILabelAnk
};

const Table& rows(Rows which)
{
    // Built on the first call and kept until the program ends, so references to a table or its
    // cells stay valid.
    static const Table all[] = {
        mobileTable(kF17, {ankCell(12, 24, 0), ankCell(9, 17, 1)}),
        cellsOnly({mltCell(12, 24, 0, 2), mltCell(10, 24, 1, 2)}),
        mobileTable(kF17Mode42C, {ankCell(13, 24, 0), ankCell(9, 17, 1)}),
        cellsOnly({mltCell(13, 24, 0, 2), mltCell(9, 17, 1, 2)}),
        mobileTable(kLabelAnk, threeCells()),
        f25IITable(),
        mobileTable(f25IILabel(), threeCells()),
    };
    return all[which];
}

LONG refuseRange(LONG* extended) { return posshared::refuse(extended, OPOS_EX_OUT_OF_RANGE); }

}   // namespace

const CPtrStCommonProperty::Table& mobile::F25IIReceiptTable() { return rows(kF25IITable); }

// ---- The paper values and the special font ----

template <class Base>
void CPtrSpecialFontStReceipt<Base>::ApplyMobileTable(const CPtrStCommonProperty::Table& table)
{
    // The new table brings its own fonts, so the old special font index no longer counts. The
    // switch is reset directly, because SetSpecialFont(false) would write the saved values of the
    // old table over the new ones.
    this->ApplyTable(table);
    m_specialOn = false;
    m_specialIndex = -1;
}

template <class Base>
LONG CPtrSpecialFontStReceipt<Base>::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    switch (id) {
    case stid::PaperLayoutCode: *value = m_paperType; return 1;
    case f17id::SpecialFontMode: *value = m_specialMode; return 1;
    case f17id::SpecialFontPageMode: *value = m_specialPageMode; return 1;
    default: return Base::GetPropertyNumber(id, value, raw, mapMode);
    }
}

template <class Base>
LONG CPtrSpecialFontStReceipt<Base>::GetPropertyString(LONG id, std::u16string* text, LONG raw, LONG mapMode)
{
    if (id == f17id::PageText1 || id == f17id::PageText2) {
        *text = id == f17id::PageText1 ? m_pageText1 : m_pageText2;
        return 1;
    }
    return Base::GetPropertyString(id, text, raw, mapMode);
}

template <class Base>
LONG CPtrSpecialFontStReceipt<Base>::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                       LONG mapMode)
{
    if (extended) *extended = 0;
    switch (id) {
    case stid::PaperLayoutCode:
        // The paper type can be set only by internal calls.
        if (!internal) return OPOS_E_ILLEGAL;
        m_paperType = value;
        return OPOS_SUCCESS;
    case f17id::SpecialFontMode:
        if (value < 0 || value > 3) return refuseRange(extended);
        // The mode is stored before the font is built, because GetSpecialFontCell reads the cell
        // size from m_specialMode.
        m_specialMode = value;
        AddSpecialFont(value);
        return OPOS_SUCCESS;
    // Accepted without effect; the width is taken from PaperWidthTenths.
    case f17id::PaperWidth: return OPOS_SUCCESS;
    case f17id::PaperWidthTenths: return ApplyPaperWidth(id, value, extended);
    case f17id::SpecialFontPageMode:
        // The value is kept only while the 24 x 48 font of mode 3 is switched on; otherwise the
        // call succeeds and changes nothing.
        if (m_specialMode == 3 && m_specialOn) m_specialPageMode = value;
        return OPOS_SUCCESS;
    case f17id::SpecialFontSwitch: SetSpecialFont(value != 0); return OPOS_SUCCESS;
    default: return Base::SetPropertyNumber(id, value, extended, internal, mapMode);
    }
}

template <class Base>
LONG CPtrSpecialFontStReceipt<Base>::SetPropertyString(LONG id, const std::u16string& text, LONG* extended,
                                                       LONG internal, LONG mapMode)
{
    if (id == f17id::PageText1 || id == f17id::PageText2) {
        if (extended) *extended = 0;
        (id == f17id::PageText1 ? m_pageText1 : m_pageText2) = text;
        return OPOS_SUCCESS;
    }
    return Base::SetPropertyString(id, text, extended, internal, mapMode);
}

// Any id other than FontCellWidth gives the height. Mode 1, for example, is 10 wide and 24 high; a
// mode outside 0 to 3 gives 0.
template <class Base> LONG CPtrSpecialFontStReceipt<Base>::GetSpecialFontCell(LONG which) const
{
    static constexpr LONG kSizes[4][2] = {{12, 24}, {10, 24}, {8, 16}, {24, 48}};
    if (m_specialMode < 0 || m_specialMode > 3) return 0;
    return kSizes[m_specialMode][which == FontCellWidth ? 0 : 1];
}

template <class Base> void CPtrSpecialFontStReceipt<Base>::AddSpecialFont(LONG mode)
{
    // The 24 x 48 cell of mode 3 is magnified up to 4 times, the smaller ones up to 8.
    const LONG magnification = mode == 3 ? 4 : 8;
    const FontCell single =
        record(GetSpecialFontCell(FontCellWidth), GetSpecialFontCell(FontCellHeight), 1, 3, magnification);
    const FontCell dual = record(24, 24, 1, 3, 8);
    // The station keeps one special font: once it exists, a mode change rewrites its metrics in
    // place instead of appending another. If it is showing, the line values are refreshed too,
    // since they depend on the mode.
    if (CPtrFont* cell =
            m_specialIndex >= 0 ? this->MutableFont(static_cast<size_t>(m_specialIndex)) : nullptr) {
        cell->SetMetrics(single, dual);
        if (m_specialOn) showSpecialFont();
        return;
    }
    this->AppendFont(single, dual);
    // Taken after the append, so it is the index of the new last font.
    m_specialIndex = static_cast<LONG>(this->FontCount()) - 1;
}

template <class Base> void CPtrSpecialFontStReceipt<Base>::showSpecialFont()
{
    // The count comes from the last ApplyPaperWidth: on 576 dots mode 3 has 576 / 24 = 24
    // characters.
    const LONG chars = m_specialChars[static_cast<size_t>(m_specialMode)];
    this->AssignNumber(LineChars, chars);
    this->AssignNumber(FontIndex, m_specialIndex);
    // While the special font shows, the list has this single entry, so it no longer describes the
    // normal fonts.
    this->LineCharsList() = plat::toUtf16(std::to_string(chars));
    this->AssignNumber(LineHeight, GetSpecialFontCell(FontCellHeight));
    // Spacing is only ever raised: 30 becomes 48 for the 48-dot font, while 60 stays.
    if (this->Number(LineSpacing) < this->Number(LineHeight))
        this->AssignNumber(LineSpacing, this->Number(LineHeight));
    if (m_specialMode == 3) m_specialPageMode = 1;
    // The sideways limits are recomputed last, when the line values above are in place.
    this->UpdateSidewaysMaxChars();
    this->UpdateSidewaysMaxLines();
}

template <class Base> void CPtrSpecialFontStReceipt<Base>::SetSpecialFont(bool on)
{
    // A repeated switch on must stop here, or the special font's values would be saved as the
    // normal ones and lost for the switch back.
    if (on == m_specialOn) return;
    if (on) {
        if (m_specialIndex < 0) AddSpecialFont(m_specialMode);
        m_savedLineChars = this->Number(LineChars);
        m_savedLineHeight = this->Number(LineHeight);
        m_savedFontIndex = this->Number(FontIndex);
        m_savedList = this->LineCharsList();
        m_specialOn = true;
        showSpecialFont();
        return;
    }
    m_specialOn = false;
    this->AssignNumber(LineChars, m_savedLineChars);
    this->AssignNumber(LineHeight, m_savedLineHeight);
    this->AssignNumber(FontIndex, m_savedFontIndex);
    this->LineCharsList() = m_savedList;
    m_specialPageMode = 0;
    this->UpdateSidewaysMaxChars();
    this->UpdateSidewaysMaxLines();
}

template <class Base>
LONG CPtrSpecialFontStReceipt<Base>::ApplyPaperWidth(LONG id, LONG width, LONG* extended)
{
    if (extended) *extended = 0;
    const LONG w = GetPaperLineWidth(id, width);
    // Refused before anything is changed, so a paper type without a width leaves the station as it
    // was.
    if (w <= 0) return refuseRange(extended);
    this->AssignNumber(LineWidth, w);
    this->AssignNumber(LineWidthMax, w);
    this->AssignNumber(PageAreaX, w);
    const bool wasOn = m_specialOn;
    // Switching off brings back the full list and the normal font index. Without this the loop
    // below would see only the special font's single entry.
    if (wasOn) SetSpecialFont(false);
    if (!this->LineCharsList().empty()) {
        std::string list;
        // Entry i belongs to font i. The old list sets the number of entries and must stay
        // untouched until the loop has ended.
        for (LONG i = 0; this->LineCharsEntry(i) >= 0; ++i) {
            const CPtrFont* font = this->Font(static_cast<size_t>(i));
            if (!font) continue;
            FontCell a{};
            font->GetMetrics(&a, nullptr);
            const LONG chars = a[kCellWidth] > 0 ? w / a[kCellWidth] : 0;
            list += std::to_string(chars) + ",";
            // The first four counts are also kept for showSpecialFont, which picks one by mode.
            if (i <= 3) m_specialChars[static_cast<size_t>(i)] = chars;
        }
        if (!list.empty()) list.pop_back();
        this->LineCharsList() = plat::toUtf16(list);
        const LONG entry = this->LineCharsEntry(this->Number(FontIndex));
        // A font index with no entry in the list leaves the characters per line unchanged.
        if (entry >= 0) this->AssignNumber(LineChars, entry);
    }
    // Set after the loop, so the 24-dot cell of mode 3 wins over a fourth list entry.
    m_specialChars[3] = w / 24;
    // Switching on again saves the recomputed normal values, so a later switch off returns to the
    // new paper width.
    if (wasOn) SetSpecialFont(true);
    this->UpdateSidewaysMaxLines();
    return OPOS_SUCCESS;
}

template <class Base> LONG CPtrSpecialFontStReceipt<Base>::GetPaperLineWidth(LONG, LONG) const
{
    // The requested width plays no part here. Other paper types give 0, which ApplyPaperWidth
    // refuses.
    return m_paperType == '0' || m_paperType == '3' ? 576 : 0;
}

// The template's members are defined in this source file, so a station over another base needs its
// own line here to link.
template class CPtrSpecialFontStReceipt<CPtrStCommonProperty>;
template class CPtrSpecialFontStReceipt<CPtrF25IIStReceiptProperty>;

// w is in tenths of a millimetre. Widths from 570 to 600 have fixed dot counts; others take 8 dots
// per whole millimetre less a margin. For 580 the result is 420 on types '0' and '3' and 388 on
// '1' and '2'; for 505 it is 50 * 8 - 40 = 360 or 400 - 72 = 328. Very small widths reach 0 or
// less, which ApplyPaperWidth refuses.
LONG LabelPaperLineWidth(LONG paperType, LONG w)
{
    if (paperType < '0' || paperType > '3') return 0;
    const bool wide = paperType == '0' || paperType == '3';
    if (w >= 590 && w <= 600) return wide ? 432 : 400;
    if (w >= 585 && w <= 589) return wide ? 424 : 392;
    if (w >= 575 && w <= 584) return wide ? 420 : 388;
    if (w >= 570 && w <= 574) return wide ? 416 : 384;
    return (w / 10) * 8 - (wide ? 40 : 72);
}

// ---- The stations ----

LONG CPtrF17StReceiptProperty::InitValues()
{
    ApplyMobileTable(rows(kF17Table));
    return 1;
}

LONG CPtrF17StReceiptMltProperty::InitValues()
{
    // The full table goes first; the second table carries only the fonts with double-byte cells.
    CPtrF17StReceiptProperty::InitValues();
    ApplyMobileTable(rows(kF17MltCells));
    return 1;
}

LONG CPtrF17Mode42CStReceiptProperty::InitValues()
{
    ApplyMobileTable(rows(kMode42CTable));
    return 1;
}

LONG CPtrF17Mode42CStReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    // A paper as wide as the current line counts as selected already, and nothing is reset.
    if (Paper(static_cast<int>(index)).dots == Number(LineWidth)) return OPOS_SUCCESS;
    TakePaperWidth(index);
    FinishPaperSelection();
    return OPOS_SUCCESS;
}

LONG CPtrF17Mode42CStReceiptProperty::GetPaperLineWidth(LONG, LONG) const
{
    // 546 is the width in kF17Mode42C.
    return mobile::GetPrintWidthDots(PaperTypeValue(), 546);
}

LONG CPtrF17Mode42CStReceiptMltProperty::InitValues()
{
    CPtrF17Mode42CStReceiptProperty::InitValues();
    ApplyMobileTable(rows(kMode42CMltCells));
    return 1;
}

LONG CPtrF17LabelStRecProperty::GetPaperLineWidth(LONG, LONG width) const
{
    return LabelPaperLineWidth(PaperTypeValue(), width);
}

LONG CPtrF17LabelStRecAnkProperty::InitValues()
{
    ApplyMobileTable(rows(kLabelAnkTable));
    // The last cell is the 8 x 16 font, which is passed to ReplaceFonts along with the whole set.
    const CellRow& small = rows(kLabelAnkTable).cells.back();
    ReplaceFonts(rows(kLabelAnkTable).cells, small);
    return 1;
}

LONG CPtrF25IIStReceiptProperty::InitValues()
{
    // This station is itself a base of the special font template, so it has no special font state
    // to reset and uses plain ApplyTable.
    ApplyTable(rows(kF25IITable));
    return 1;
}

LONG CPtrF25IILabelStRecProperty::InitValues()
{
    // The same table as the plain F25II station, but applied with the special font reset.
    ApplyMobileTable(rows(kF25IITable));
    return 1;
}

LONG CPtrF25IILabelStRecProperty::GetPaperLineWidth(LONG, LONG width) const
{
    return LabelPaperLineWidth(PaperTypeValue(), width);
}

LONG CPtrF25IILabelStRecAnkProperty::InitValues()
{
    // Differs from the F17 label table only in the bitmap value, 0x47A instead of 0x7A.
    ApplyMobileTable(rows(kF25IILabelAnk));
    return 1;
}

}   // namespace posprinter
