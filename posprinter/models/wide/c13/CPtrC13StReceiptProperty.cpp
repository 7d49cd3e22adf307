#include "posprinter/models/wide/c13/CPtrC13StReceiptProperty.h"

#include "printerkit/station/StandardReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter {

using namespace tables;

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

enum Rows { kC13, kC132, kC13KP };

const Table& rows(Rows which)
{
    static const Table all[] = {
        c13Table(19, 1642, 529, 831, {kPaper80, {1, 59.5, 384, u"32,42"}, {2, 57.5, 360, u"30,40"}}),
        c13Table(2039, 1658, 17, 831, {kPaper80, {1, 57.5, 360, u"30,40"}}),
        c13Table(19, 1642, 16, 1662, {kPaper80}),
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

}   // namespace posprinter
