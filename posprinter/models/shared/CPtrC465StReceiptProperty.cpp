#include "posprinter/models/shared/CPtrC465StReceiptProperty.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/StandardReceiptTables.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;

constexpr LONG kPaperNoWidth = 16;   // 0x10
constexpr LONG kPaperWithWidth = 17;
constexpr LONG kBarcodeFewSymbols = 83;   // 0x53

Table c462Table()
{
    Table t = standard::ReceiptTable();
    Set(t,
        {{Barcode, 3},
         {PageMax, 831},
         {PageAreaY, 831},
         {Bitmap, 651},
         {BmpRasterX, 524280},
         {RasterBandX, 0},
         {RasterBandY, 0},
         {GraphicsNVX, 0},
         {GraphicsNVY, 0}});
    Drop(t,
         {FontSizeSelectable, PaperLayoutSelectable, PeelerSelectable, AutoCutterSelectable, FontSizeList,
          PaperLayoutList});
    return t;
}

Table c463Rows()
{
    Table t;
    SetAll(t, {FontSizeSelectable, PaperLayoutSelectable, PeelerSelectable, AutoCutterSelectable}, 0);
    SetText(t, FontSizeList, u"");
    SetText(t, PaperLayoutList, u"");
    return t;
}

Table noPaperRows()
{
    Table t;
    Set(t, {{Paper, kPaperNoWidth}});
    t.papers = {{0, 0.0, 0, u""}, {1, 0.0, 0, u""}};
    return t;
}

Table japaneseRows(LONG paper)
{
    Table t;
    t.cells = {Cell(12, 24, 0), Cell(10, 24, 1, 20, 24)};
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 416);
    SetAll(t,
           {DpiX, DpiY, BasePitchX, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY},
           203);
    SetAll(t, {BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 101);
    SetAll(t, {PageMax, PageAreaY}, 1200);
    Set(t, {{BasePitchY, 406}, {BmpSpeedDpiY, 67}, {HeadToCutter, 160}, {Paper, paper}});
    SetText(t, RecLineCharsList, u"34,41");
    return t;
}

Table c464Rows()
{
    Table t;
    SetAll(t, {PageMax, PageAreaY}, 1662);
    Set(t,
        {{Barcode, kBarcodeFewSymbols},
         {Bitmap, 634},
         {BmpRasterX, 16384},
         {BmpRasterY, 2303},
         {RasterBandX, 2048},
         {RasterBandY, 256},
         {GraphicsNVX, 8192},
         {GraphicsNVY, 2304},
         {Paper, 529}});
    return t;
}

Table tackpadRows()
{
    Table t;
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 576);
    SetAll(t,
           {DpiX, DpiY, BasePitchX, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY},
           203);
    SetAll(t, {BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 101);
    SetAll(t, {PageMax, PageAreaY}, 1662);
    Set(t,
        {{LineSpacing, 30},
         {CapNearEndSensor, 0},
         {CapColor, 1},
         {BasePitchY, 406},
         {BmpSpeedDpiY, 67},
         {HeadToCutter, 165},
         {Paper, 2065},
         {Bitmap, compact203::kBitmapWithExtraKinds},
         {PaperMode, 0}});
    SetText(t, RecLineCharsList, u"48,57,64");
    t.papers = {{0, 79.5, 576, u"48,57,64"}, {1, 57.5, 420, u"35,42,46"}};
    return t;
}

// The C38 table: the standard table with a 16 x 16 double-byte record in the second cell, the
// left rotation named before the right one, and one 80 mm paper.
Table c38Table()
{
    Table t = standard::ReceiptTable();
    t.cells[1] = Cell(9, 17, 1, 16, 16);
    SetText(t, RecBarCodeRotationList, u"0,L90,R90,180");
    SetText(t, RecBitmapRotationList, u"0,L90,R90,180");
    Set(t,
        {{BasePitchY, 180},
         {Barcode, kBarcodeFewSymbols},
         {Bitmap, 1146},
         {BmpRasterX, 2047},
         {BmpRasterY, 1662},
         {RasterBandX, 2047},
         {BmpSpeedDpiY, 90},
         {HeadToCutter, 122},
         {Paper, kPaperNoWidth}});
    t.papers = {{0, 80.0, 512, u"42,56"}};
    return t;
}

Table c38Table203()
{
    Table t = c38Table();
    t.cells[1] = Cell(9, 17, 1);
    SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 576);
    SetAll(t,
           {DpiX, DpiY, BasePitchX, BasePitchY, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX,
            DBmpQualityDpiY},
           203);
    SetAll(t, {BmpSpeedDpiX, BmpSpeedDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY}, 101);
    Set(t, {{HeadToCutter, 127}});
    SetText(t, RecLineCharsList, u"48,64");
    t.papers = {{0, 79.5, 576, u"48,64"}};
    return t;
}

Table c382Table()
{
    Table t = c38Table();
    Set(t, {{Barcode, 2039}});
    return t;
}

Table c382Table203()
{
    Table t = c38Table203();
    Set(t, {{Barcode, 2039}, {Paper, kPaperWithWidth}});
    t.papers.push_back({1, 57.5, 416, u"34,46"});
    return t;
}

enum Rows { kC462, kC463, kNoPaper, kJpn17, kJpn16, kC464, kTackpad, kC38, kC38Mlt, kC382, kC382Mlt };

const Table& rows(Rows which)
{
    static const Table all[] = {c462Table(),
                                c463Rows(),
                                noPaperRows(),
                                japaneseRows(kPaperWithWidth),
                                japaneseRows(kPaperNoWidth),
                                c464Rows(),
                                tackpadRows(),
                                c38Table(),
                                c38Table203(),
                                c382Table(),
                                c382Table203()};
    return all[which];
}

}   // namespace

LONG CPtrC465StReceiptProperty::InitValues()
{
    ApplyTable(standard::ReceiptTable());
    return 1;
}

LONG CPtrC465MltStReceiptProperty::InitValues()
{
    CPtrC465StReceiptProperty::InitValues();
    return 1;
}

LONG CPtrC462StReceiptProperty::InitValues()
{
    ApplyTable(rows(kC462));
    return 1;
}

void CPtrC462StReceiptProperty::ApplyJapanese203(LONG paper)
{
    // A table's cells replace every cell of FontList; the default cells exist already and stay.
    ApplyTable(rows(paper == kPaperWithWidth ? kJpn17 : kJpn16));
}

LONG CPtrC462R274StReceiptJpnProperty::InitValues()
{
    const LONG result = CPtrC462StReceiptProperty::InitValues();
    ApplyJapanese203(kPaperWithWidth);
    return result;
}

LONG CPtrC463StReceiptProperty::InitValues()
{
    const LONG result = CPtrC462StReceiptProperty::InitValues();
    ApplyValues(rows(kC463));
    return result;
}

LONG CPtrC463MltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC463StReceiptProperty::InitValues();
    // Writes the records and paper value the base holds once more.
    Table again;
    for (int k = 0; k < 2; ++k)
        again.papers.push_back({k, Paper(k).millimetres, Paper(k).dots, Paper(k).lineCharsList});
    Set(again, {{stid::Paper, kPaperWithWidth}});
    ApplyValues(again);
    return result;
}

void CPtrC463XStReceiptProperty::RemovePapers() { ApplyValues(rows(kNoPaper)); }

LONG CPtrC463XStReceiptProperty::InitValues()
{
    const LONG result = CPtrC463StReceiptProperty::InitValues();
    RemovePapers();
    return result;
}

LONG CPtrC463XMltStReceiptProperty::InitValues()
{
    // The C463 table itself, not the direct base's, then the same removal.
    const LONG result = CPtrC463StReceiptProperty::InitValues();
    RemovePapers();
    return result;
}

LONG CPtrC463X274JpnStReceiptProperty::InitValues()
{
    const LONG result = CPtrC463XStReceiptProperty::InitValues();
    ApplyJapanese203(kPaperNoWidth);
    return result;
}

LONG CPtrC464StReceiptProperty::InitValues()
{
    const LONG result = CPtrC463StReceiptProperty::InitValues();
    ApplyValues(rows(kC464));
    return result;
}

LONG CPtrC464MltStReceiptProperty::InitValues()
{
    const LONG result = CPtrC464StReceiptProperty::InitValues();
    Table again;
    for (int k = 0; k < 2; ++k)
        again.papers.push_back({k, Paper(k).millimetres, Paper(k).dots, Paper(k).lineCharsList});
    ApplyValues(again);
    return result;
}

LONG CPtrC464TackpadStReceiptProperty::InitValues()
{
    CPtrC464StReceiptProperty::InitValues();
    // The 10 x 24 cell goes between the two cells of the base table.
    const CellRow middle = Cell(10, 24, 2);
    InsertFont(FontCount() - 1, middle.single, middle.dual);
    ApplyValues(rows(kTackpad));
    m_paperKind = 1;
    return 1;
}

LONG CPtrC464TackpadStReceiptProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    *value = 0;
    if (id != stid::LinerFreePaper)
        return CPtrC464StReceiptProperty::GetPropertyNumber(id, value, raw, mapMode);
    if (!raw) return 0;
    *value = m_paperKind;
    return 1;
}

LONG CPtrC464TackpadStReceiptProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal,
                                                         LONG mapMode)
{
    if (extended) *extended = 0;
    if (id != stid::LinerFreePaper)
        return CPtrC464StReceiptProperty::SetPropertyNumber(id, value, extended, internal, mapMode);
    if (!internal) return OPOS_E_ILLEGAL;
    if (value == 0 || value == 1) m_paperKind = value;
    return OPOS_SUCCESS;
}

LONG CPtrC38StReceiptProperty::InitValues()
{
    ApplyTable(rows(kC38));
    return 1;
}

LONG CPtrC38MltStReceiptProperty::InitValues()
{
    ApplyTable(rows(kC38Mlt));
    return 1;
}

LONG CPtrC382StReceiptProperty::InitValues()
{
    ApplyTable(rows(kC382));
    return 1;
}

LONG CPtrC382MltStReceiptProperty::InitValues()
{
    ApplyTable(rows(kC382Mlt));
    return 1;
}

}   // namespace posprinter
