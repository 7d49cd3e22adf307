/*
 * Builds the receipt stations' values from two full tables and three short ones that hold only
 * changes. ApplyTable puts in a full table; ApplyValues lays a short one over it, so the base
 * class's InitValues must run first and later values win. The C49 and C25 classes share the same
 * tables.
 */
#include "posprinter/models/compact/common/CPtrC49StReceiptProperty.h"

#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter {

using namespace tables;

namespace {

using namespace stid;

constexpr LONG kBarcode180 = 83;     // 0x53
constexpr LONG kBitmap180 = 1658;    // 0x67A
constexpr LONG kPaperNoWidth = 16;   // 0x10

// The 180 dpi table: the 203 dpi reference on a 512-dot line, one paper record.
Table table180()
{
    Table t = compact203::ReceiptTable(compact203::Layout::Normal);
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 512);
    SetAll(t, {DpiX, DpiY, BasePitchX, LfDpi}, 180);
    SetAll(t, {BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY}, 180);
    SetAll(t, {BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 90);
    Set(t,
        {{CapNearEndSensor, 1},
         {BasePitchY, 360},
         {Barcode, kBarcode180},
         {Bitmap, kBitmap180},
         {BmpSpeedDpiY, 60},
         {HeadToCutter, 109},
         {Paper, kPaperNoWidth}});
    SetText(t, RecLineCharsList, u"42,56");
    // The column list repeats RecLineCharsList and must agree with it. On 512 dots, 42 columns
    // leave 12 dots each (504) and 56 leave 9 (504).
    t.papers = {{0, 79.5, 512, u"42,56"}};
    return t;
}

// The multilingual models' return to 203 dpi after the 180 dpi table.
Table adjustment203()
{
    Table t;
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 576);
    SetAll(t, {DpiX, DpiY, BasePitchX, BasePitchY, LfDpi}, 203);
    SetAll(t, {BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY}, 203);
    // 101 is half of 203, rounded down.
    SetAll(t, {BmpSpeedDpiX, BmpSpeedDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY}, 101);
    Set(t, {{DownloadMemorySize, 12288}, {HeadToCutter, 124}});
    SetText(t, RecLineCharsList, u"48,64");
    t.papers = {{0, 79.5, 576, u"48,64"}};
    return t;
}

Table adjustmentII()
{
    Table t;
    // BasePitchY becomes twice the 203 dpi, so there are two vertical units to a dot.
    Set(t, {{BasePitchX, 203}, {BasePitchY, 406}, {HeadToCutter, 100}});
    return t;
}

Table adjustmentIII()
{
    Table t;
    // 17 is kPaperNoWidth with bit 0 added; with that bit the claim asks the printer for its paper
    // width.
    Set(t, {{CapNearEndSensor, 0}, {Paper, 17}});
    t.papers = {{1, 57.5, 420, u"35,46"}};
    return t;
}

Table table42()
{
    Table t = compact203::ReceiptTable(compact203::Layout::Mode42C);
    Set(t, {{CapNearEndSensor, 1}, {Barcode, kBarcode180}, {Bitmap, kBitmap180}, {Paper, kPaperNoWidth}});
    t.papers = {{0, 79.5, 546, u"42,60"}};
    return t;
}

const Table& rows(int which)
{
    // The order must match the enum below, whose values are the indexes. The static is built once,
    // on the first call.
    static const Table all[] = {table180(), adjustment203(), adjustmentII(), adjustmentIII(), table42()};
    return all[which];
}

enum { k180, k203, kII, kIII, k42 };

}   // namespace

LONG CPtrC49StReceiptProperty::InitValues()
{
    ApplyTable(rows(k180));
    return 1;
}

LONG CPtrC49MltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC49StReceiptProperty::InitValues();
    ApplyValues(rows(k203));
    return result;
}

LONG CPtrC49IIMltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC49MltStReceiptProperty::InitValues();
    ApplyValues(rows(kII));
    return result;
}

LONG CPtrC49IIIMltStReceiptProperty::InitValues()
{
    // The layers add up: LineWidth goes from 512 to 576, and BasePitchY from 360 to 203 and then
    // 406.
    const LONG result = CPtrC49IIMltStReceiptProperty::InitValues();
    ApplyValues(rows(kIII));
    return result;
}

LONG CPtrC49IIMode42CMltStReceiptProperty::InitValues()
{
    // Skips the base call because table42 is a full table; nothing from the 180 dpi layers gets
    // in.
    ApplyTable(rows(k42));
    return 1;
}

LONG CPtrC25BaseStReceiptProperty::InitValues()
{
    ApplyTable(rows(k180));
    return 1;
}

LONG CPtrC25BaseMltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC25BaseStReceiptProperty::InitValues();
    ApplyValues(rows(k203));
    return result;
}

LONG CPtrC25MltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC25BaseMltStReceiptProperty::InitValues();
    ApplyValues(rows(kII));
    return result;
}

LONG CPtrC25Mode42CMltStReceiptProperty::InitValues()
{
    ApplyTable(rows(k42));
    return 1;
}

}   // namespace posprinter
