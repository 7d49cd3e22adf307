#include "posprinter/models/wide/c13/CPtrC13StReceiptProperty.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StandardReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;

constexpr LONG kDualMagnification = 2;   // record B of the C13 cells

// The C13 tables: the standard table with small raster images, a 50 cutter and 136 dots to it;
// the model's symbols, bitmap kinds, paper value, page length and papers as given.
Table c13Table(LONG barcode, LONG bitmap, LONG paper, LONG pageAreaY, std::vector<PaperRow> papers)
{
    Table t = standard::ReceiptTable();
    t.cells = {Cell(12, 24, 0, 24, 24, kDualMagnification), Cell(9, 17, 1, 24, 24, kDualMagnification)};
    SetAll(t, {BmpRasterX, RasterBandX}, 1024);
    Set(t,
        {{Barcode, barcode},
         {Bitmap, bitmap},
         {BmpRasterY, 4095},
         {Cutter, 50},
         {HeadToCutter, 136},
         {Paper, paper},
         {PageAreaY, pageAreaY}});
    t.papers = std::move(papers);
    return t;
}

const PaperRow kPaper80 = {0, 79.5, 512, u"42,56"};

Table pocket1Table()
{
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    t.cells = {Cell(12, 24, 0), Cell(10, 24, 1), Cell(9, 17, 1)};
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 420);
    SetAll(t, {PageMax, PageAreaY}, 2400);
    Set(t,
        {{FontIndex, 1},
         {Barcode, compact203::kBarcodeWithExtraSymbols},
         {Bitmap, compact203::kBitmapWithExtraKinds},
         {BmpDownloadXY, 65536},
         {BmpRasterX, 19200},
         {BmpRasterY, 2400},
         {HeadToCutter, 115},
         {Paper, compact203::kPaperWithoutWidthRead}});
    SetText(t, RecLineCharsList, u"35,42,46");
    t.papers = {{0, 79.5, 576, u"48,57,64"}, {1, 57.5, 420, u"35,42,46"}};
    return t;
}

enum Rows { kC13, kC132, kC13KP, kPocket1 };

const Table& rows(Rows which)
{
    static const Table all[] = {
        c13Table(19, 1642, 529, 831, {kPaper80, {1, 59.5, 384, u"32,42"}, {2, 57.5, 360, u"30,40"}}),
        c13Table(2039, 1658, 17, 831, {kPaper80, {1, 57.5, 360, u"30,40"}}),
        c13Table(19, 1642, 16, 1662, {kPaper80}),
        pocket1Table(),
    };
    return all[which];
}

}   // namespace

LONG CPtrC13StReceiptProperty::InitValues()
{
    ApplyTable(rows(kC13));
    return 1;
}

LONG CPtrC132StReceiptProperty::InitValues()
{
    ApplyTable(rows(kC132));
    return 1;
}

LONG CPtrC13KPStReceiptProperty::InitValues()
{
    ApplyTable(rows(kC13KP));
    return 1;
}

LONG CPtrPocket1StReceiptProperty::InitValues()
{
    ApplyTable(rows(kPocket1));
    return 1;
}

LONG CPtrPocket1StReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                     LONG mapMode)
{
    if (extended) *extended = 0;
    if (id != HeadToCutter)
        return CPtrStCommonProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
    Maker(HeadToCutter) = value;
    UpdateLinesToPaperCut();
    return OPOS_SUCCESS;
}

LONG CPtrPocket1StReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    if (Paper(static_cast<int>(index)).dots == Number(LineWidth)) return OPOS_SUCCESS;
    const LONG before = Number(FontIndex);
    if (index == 0 || index == 1) AssignNumber(FontIndex, index);
    const LONG result = CPtrStCommonProperty::SelectPaper(index);
    // The line height and the values that follow it belong to the cell now in use.
    if (Number(FontIndex) != before) ApplyFontChange();
    return result;
}

}   // namespace posprinter
