/*
 * Derives the standard models' table once from a copy of the compact normal table, keeping its
 * cells and restating line width, resolution and paper.
 */
#include "printerkit/station/StandardReceiptTables.h"

#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace printerkit::standard {

namespace {

using namespace tables;
using namespace stid;

// The 203 dpi reference on a 512-dot line at 180 dpi, with a near-end sensor.
Table standardTable()
{
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 512);
    SetAll(t,
           {DpiX, DpiY, BasePitchX, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY},
           180);
    // Speed densities are fractions of the 180 dpi head: 90 is half, and the 60 set below for
    // BmpSpeedDpiY is a third.
    SetAll(t, {BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 90);
    Set(t, {{CapNearEndSensor, 1}, {BasePitchY, 360}, {BmpSpeedDpiY, 60}, {HeadToCutter, 145}});
    SetText(t, RecLineCharsList, u"42,56");
    // The inherited 12 and 9 dot cells give the columns: 512 / 12 = 42 and 512 / 9 = 56, then 360
    // / 12 = 30 and 360 / 9 = 40.
    t.papers = {{0, 79.5, 512, u"42,56"}, {1, 57.5, 360, u"30,40"}};
    return t;
}

}   // namespace

const Table& ReceiptTable()
{
    static const Table table = standardTable();
    return table;
}

}   // namespace printerkit::standard
