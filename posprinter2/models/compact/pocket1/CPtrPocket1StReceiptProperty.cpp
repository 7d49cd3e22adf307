#include "posprinter2/models/compact/pocket1/CPtrPocket1StReceiptProperty.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter2 {

using namespace plat::opos;
using namespace printerkit::stid;
using printerkit::tables::Cell;
using pocket::CellRow;
using pocket::FontSet;
using pocket::Table;
namespace tables = printerkit::tables;

namespace {

std::vector<CellRow> mode42CFonts() { return {Cell(13, 24, 0, 26), Cell(10, 24, 1, 26), Cell(9, 17, 1, 26)}; }

// The 42-column mode: the 13-dot fonts on 546 dots, motion unit 203, the bitmap kinds of the
// reference table.
Table mode42CTable()
{
    Table t = pocket::Pocket1Table();
    t.cells = mode42CFonts();
    tables::SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 546);
    tables::Set(t, {{BasePitchY, 203}, {Bitmap, 634}});
    tables::SetText(t, RecLineCharsList, u"42,54,60");
    t.papers = {{0, 79.5, 546, u"42,54,60"}, {1, 57.5, 420, u"32,42,46"}};
    return t;
}

}   // namespace

CPtrPocket1StReceiptProperty::~CPtrPocket1StReceiptProperty() = default;
LONG CPtrPocket1StReceiptProperty::InitValues()
{
    static const Table t = pocket::Pocket1Table();
    ApplyTable(t);
    return 1;
}
CPtrPocket1Mode42CStReceiptProperty::~CPtrPocket1Mode42CStReceiptProperty() = default;
LONG CPtrPocket1Mode42CStReceiptProperty::InitValues()
{
    static const Table t = mode42CTable();
    ApplyTable(t);
    return 1;
}
LONG CPtrPocket1Mode42CStReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    if (Paper(static_cast<int>(index)).dots != Number(LineWidth)) TakePaperRecord(index);
    return OPOS_SUCCESS;
}
CPtrPocket1Mode42CAnkStReceiptProperty::~CPtrPocket1Mode42CAnkStReceiptProperty() = default;
LONG CPtrPocket1Mode42CAnkStReceiptProperty::InitValues()
{
    CPtrPocket1Mode42CStReceiptProperty::InitValues();
    static const Table fonts = pocket::CellsOnly({Cell(13, 24, 0, 26), Cell(10, 24, 1, 20), Cell(9, 17, 1, 20)});
    ApplyTable(fonts);
    return 1;
}
CPtrPocket1Mode42CMltStReceiptProperty::~CPtrPocket1Mode42CMltStReceiptProperty() = default;
LONG CPtrPocket1Mode42CMltStReceiptProperty::InitValues()
{
    CPtrPocket1Mode42CStReceiptProperty::InitValues();
    static const Table fonts = pocket::CellsOnly(mode42CFonts());
    ApplyTable(fonts);
    return 1;
}

}   // namespace posprinter2
