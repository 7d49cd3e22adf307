#include "posprinter/models/wide/v13/CPtrV13LinerFreeStReceiptProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;
using Layout = CPtrV13LinerFreeStReceiptProperty::Layout;

Table linerFreeTable()
{
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    SetAll(t, {PageMax, PageAreaY}, 1476);
    Set(t,
        {{Barcode, 115},
         {Bitmap, 0x66A},
         {BmpDownloadY, 368},
         {BmpRasterX, 1024},
         {BmpRasterY, 4095},
         {RasterBandX, 1024},
         {RasterBandY, 831},
         {Cutter, 50},
         {HeadToCutter, 153}});
    t.papers = {{0, 80.0, 576, u""}, {1, 58.0, 420, u""}, {2, 40.0, 280, u""}};
    return t;
}

std::vector<CellRow> normalCells() { return {Cell(12, 24, 0), Cell(9, 17, 1)}; }
std::vector<CellRow> wideCells(LONG dualWidth = 26)
{
    return {Cell(13, 24, 0, dualWidth), Cell(10, 17, 1, dualWidth)};
}

// Page length, pitches and line feed of the normal layouts.
const Layout kLayouts[] = {
    /* 0 */ {576, u"48,64", normalCells(), 1476, 203, 406, 127, 0, 0},
    /* 1 */ {576, u"44,57", wideCells(), 1476, 203, 406, 127, 0, 0},
    /* 2 */ {280, u"40", {Cell(7, 17, 0, 18, 17)}, 717, 414, 829, 62, 0, 127},
    /* 3 */ {280, u"23,31", normalCells(), 1476, 203, 406, 127, 0, 0},
    /* 4 */ {576, u"44,57", wideCells(), 1476, 203, 406, 127, 0, 0},
    /* 5 */ {552, u"42,55", wideCells(), 1476, 203, 406, 127, 0, 0},
    /* 6 */ {0, u"", {}, 0, 0, 0, 0, 0, 0},   // the routine of layout 5
    /* 7 */ {400, u"30,40", wideCells(), 1476, 203, 406, 127, 0, 0},
    /* 8 */ {420, u"42,60", {Cell(10, 24, 0, 20), Cell(7, 17, 1, 20)}, 1476, 203, 406, 127, 512, 0},
    /* 9 */ {280, u"40", {Cell(7, 17, 0, 14, 17)}, 738, 414, 829, 62, 0, 62},
    /*10 */ {280, u"23,31", normalCells(), 1476, 203, 406, 127, 0, 0},
};

// The multilingual layouts 4, 5, 8 and 9.
const Layout kMltLayouts[] = {
    {576, u"48,64", normalCells(), 1476, 203, 406, 127, 0, 0},
    {552, u"46,61", normalCells(), 1476, 203, 406, 127, 0, 0},
    {420, u"32,42", wideCells(24), 1476, 203, 406, 127, 512, 0},
    {280, u"23,31", normalCells(), 738, 203, 406, 127, 0, 0},
};

}   // namespace

LONG CPtrV13LinerFreeStReceiptProperty::InitValues()
{
    static const Table table = linerFreeTable();
    ApplyTable(table);
    m_fullLineWidth = 576;
    return 1;
}

LONG CPtrV13LinerFreeStReceiptProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    LONG own = 0;
    switch (id) {
    case v13id::ColumnModeWidth: own = m_columnModeWidth; break;
    case v13id::FullLineWidth: own = m_fullLineWidth; break;
    case v13id::ColumnMode: own = m_columnMode; break;
    default: return CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
    }
    *value = 0;
    if (!raw) return 0;
    *value = own;
    return 1;
}

LONG CPtrV13LinerFreeStReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                          LONG mapMode)
{
    if (extended) *extended = 0;
    LONG* own = nullptr;
    switch (id) {
    case v13id::ColumnMode: own = &m_columnMode; break;
    case v13id::PendingLineSpacing: own = &m_pendingSpacing; break;
    case v13id::PendingLineChars: own = &m_pendingChars; break;
    case v13id::ColumnModeWidth: own = &m_columnModeWidth; break;
    case v13id::FullLineWidth: break;
    default: {
        const LONG result = CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
        if (id == HeadToCutter) UpdateLinesToPaperCut();
        return result;
    }
    }
    if (!internal) return OPOS_E_ILLEGAL;
    if (own)
        *own = value;
    else
        AssignNumber(LineWidthMax, value);
    return OPOS_SUCCESS;
}

void CPtrV13LinerFreeStReceiptProperty::ApplyLayout(const Layout& layout)
{
    Table rows;
    rows.cells = layout.cells;
    SetAll(rows, {LineWidth, LineWidthMax, PageAreaX}, layout.width);
    SetAll(rows, {PageMax, PageAreaY}, layout.pageMax);
    Set(rows, {{BasePitchX, layout.basePitchX}, {BasePitchY, layout.basePitchY}, {LfMax, layout.lfMax}});
    SetText(rows, RecLineCharsList, layout.list);
    // The layout's cells replace every cell of FontList; the default cells stay.
    ApplyTable(rows);
    if (layout.fullLineWidth) m_fullLineWidth = layout.fullLineWidth;

    LONG ext = 0;
    if (layout.cells.size() == 1) {
        SetLineChars(40, &ext, 0);
        const bool takes = m_pendingSpacing >= 17 && m_pendingSpacing <= layout.oneCellSpacingMax;
        AssignNumber(LineSpacing, takes ? m_pendingSpacing : 17);
    } else {
        const LONG a = LineCharsEntry(0), b = LineCharsEntry(1);
        SetLineChars(m_pendingChars == a || m_pendingChars == b ? m_pendingChars : a, &ext, 0);
        const LONG chars = Number(LineChars);
        const bool takes = m_pendingSpacing != -1 && m_pendingSpacing <= 127 &&
            ((chars == a && m_pendingSpacing >= 24) || (chars == b && m_pendingSpacing >= 17));
        AssignNumber(LineSpacing, takes ? m_pendingSpacing : 30);
    }
    m_pendingChars = m_pendingSpacing = -1;
}

void CPtrV13LinerFreeStReceiptProperty::ApplyLayout0() { ApplyLayout(kLayouts[0]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout1() { ApplyLayout(kLayouts[1]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout2() { ApplyLayout(kLayouts[2]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout3() { ApplyLayout(kLayouts[3]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout4() { ApplyLayout(kLayouts[4]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout5() { ApplyLayout(kLayouts[5]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout6() { CPtrV13LinerFreeStReceiptProperty::ApplyLayout5(); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout7() { ApplyLayout(kLayouts[7]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout8() { ApplyLayout(kLayouts[8]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout9() { ApplyLayout(kLayouts[9]); }
void CPtrV13LinerFreeStReceiptProperty::ApplyLayout10() { ApplyLayout(kLayouts[10]); }

void CPtrV13LinerFreeMltStReceiptProperty::ApplyLayout4() { ApplyLayout(kMltLayouts[0]); }
void CPtrV13LinerFreeMltStReceiptProperty::ApplyLayout5() { ApplyLayout(kMltLayouts[1]); }
void CPtrV13LinerFreeMltStReceiptProperty::ApplyLayout8() { ApplyLayout(kMltLayouts[2]); }
void CPtrV13LinerFreeMltStReceiptProperty::ApplyLayout9() { ApplyLayout(kMltLayouts[3]); }

LONG CPtrV13LinerFreeStReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    const LONG dots = Paper(static_cast<int>(index)).dots;
    AssignNumber(LineWidth, dots);
    AssignNumber(LineWidthMax, dots);
    if (m_appliedMode == m_columnMode && m_pendingChars == -1 && m_pendingSpacing == -1) return OPOS_SUCCESS;
    switch (m_columnMode) {
    case 0: ApplyLayout4(); break;
    case 1: ApplyLayout5(); break;
    case 2: ApplyLayout7(); break;
    case 3: ApplyLayout9(); break;
    case 4: ApplyLayout10(); break;
    case 5: ApplyLayout8(); break;
    case 6: ApplyLayout6(); break;
    default: return OPOS_SUCCESS;
    }
    m_appliedMode = m_columnMode;
    UpdateLineHeight();
    UpdateSidewaysMaxLines();
    UpdateLinesToPaperCut();
    UpdateSidewaysMaxChars();
    if (Number(PrintAreaWidth) > Number(PageAreaX)) AssignNumber(PrintAreaWidth, Number(PageAreaX));
    if (Number(PrintAreaHeight) > Number(PageAreaY)) AssignNumber(PrintAreaHeight, Number(PageAreaY));
    return OPOS_SUCCESS;
}

}   // namespace posprinter
