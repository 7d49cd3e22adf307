/*
 * Derives the Pocket1 receipt table once from a copy of the compact normal table, replacing the
 * cells, papers and differing values and inheriting the rest.
 */
#include "printerkit/station/Pocket1Receipt.h"

#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/TableEdits.h"

namespace printerkit::pocket1 {

namespace {

using namespace tables;
using namespace stid;

// The 203 dpi reference with three cells on a 420-dot line, a 2400-dot page and the larger images.
Table pocket1Table()
{
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    // The order matters: FontIndex 1 below picks the 10 x 24 cell, and the column lists follow it,
    // 420 / 12, 420 / 10 and 420 / 9 giving 35, 42 and 46.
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
    // Record 1 has the 420 dots of LineWidth, so it is the paper in use at the start.
    t.papers = {{0, 79.5, 576, u"48,57,64"}, {1, 57.5, 420, u"35,42,46"}};
    return t;
}

}   // namespace

const CPtrStCommonProperty::Table& ReceiptTable()
{
    static const CPtrStCommonProperty::Table table = pocket1Table();
    return table;
}

}   // namespace printerkit::pocket1
