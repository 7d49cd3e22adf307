#include "posprinter2/models/standard/common/CPtrStandardStReceiptProperty.h"

#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StandardReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter2 {

using namespace printerkit::stid;
namespace tables = printerkit::tables;

namespace {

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

}   // namespace

namespace standard {

const tables::Table& ServiceReceiptTable()
{
    static const tables::Table t = standardTable();
    return t;
}

}   // namespace standard

}   // namespace posprinter2
