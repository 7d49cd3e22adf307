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

const tables::Table& receiptTable()
{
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

const multifont::CodePageCellRule& CPtrC467MultiFontStReceiptProperty::CodePageRule() const
{
    using multifont::CellFonts;
    static const multifont::CodePageCellRule rule{
        2,
        {{CellFonts::Others, 0, 949, multifont::kAnyState, 16, 16},
         {CellFonts::All, 0, multifont::kAnyCodePage, multifont::kAnyState, 24, 24}}};
    return rule;
}

}   // namespace posprinter2
