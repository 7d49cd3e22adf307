/*
 * Fills the receipt stations from one shared table, made by editing the kit's standard table. Each
 * class applies it in InitValues, the multilingual one by way of its base. C467MultiFont also
 * sorts property writes by one bit of the id: those carrying it resize the double-byte cells of
 * the station's fonts, the rest go on to the base.
 */
#include "posprinter2/models/standard/CPtrStandardStReceiptProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/common/CPtrMobileStReceiptProperty.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StandardReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter2 {

using namespace plat::opos;
using namespace printerkit::stid;
namespace tables = printerkit::tables;

namespace {

constexpr LONG kFontMetricBit = 0x100000;

// The kit's standard table (its fonts, papers, page length and cutter distance) with the bar codes
// and images of this service's standard printers.
tables::Table standardTable()
{
    tables::Table t = printerkit::standard::ReceiptTable();
    tables::Set(t, {{Barcode, printerkit::compact203::kBarcodeWithExtraSymbols},
                    {Bitmap, printerkit::compact203::kBitmapWithExtraKinds},
                    {BmpRasterX, 19200},
                    {BmpRasterY, 2400},
                    {RasterBandX, 2400}});
    return t;
}

const tables::Table& receiptTable()
{
    // Built on the first call and then shared by the stations of both families.
    static const tables::Table t = standardTable();
    return t;
}

}   // namespace

CPtrC466StReceiptProperty::~CPtrC466StReceiptProperty() = default;

LONG CPtrC466StReceiptProperty::InitValues()
{
    ApplyTable(receiptTable());
    return 1;
}

CPtrC466MltStReceiptProperty::~CPtrC466MltStReceiptProperty() = default;

LONG CPtrC466MltStReceiptProperty::InitValues() { return CPtrC466StReceiptProperty::InitValues() ? 1 : 0; }

CPtrC467MultiFontStReceiptProperty::~CPtrC467MultiFontStReceiptProperty() = default;

LONG CPtrC467MultiFontStReceiptProperty::InitValues()
{
    ApplyTable(receiptTable());
    return 1;
}

LONG CPtrC467MultiFontStReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                           LONG mapMode)
{
    if ((id & kFontMetricBit) == 0) return CutterDistanceWrite::SetPropertyNumber(id, value, extended, internal, mapMode);
    // From here the caller's internal flag and map mode play no part, and the answer is success
    // even when the code page changes nothing.
    if (extended) *extended = 0;
    SetFontMetric(id, value);
    return OPOS_SUCCESS;
}

void CPtrC467MultiFontStReceiptProperty::SetFontMetric(LONG, LONG codePage)
{
    if (codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950) return;
    // Guards the access to font 1 below; with any other count the cells stay as they are.
    if (FontCount() != 2) return;
    // Only the second font differs by code page: 949 gives it 16, 932 gives it 24.
    const LONG second = codePage == 949 ? 16 : 24;
    mobile::SetDualCell(MutableFont(0), 24, 24);
    mobile::SetDualCell(MutableFont(1), second, second);
}

}   // namespace posprinter2
