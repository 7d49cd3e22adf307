/*
 * Holds the receipt values of the N576, N613 and N613II models as tables and applies them in
 * layers. n613Table is the full base, n576Table an edited copy of it, and short row sets alter a
 * few numbers for single models. Each InitValues starts from a B model's full table, directly or
 * through its base, and lays its own rows over it, so the later layer wins. The N613 and N613II
 * black-mark stations also take a MarkPaperSet, from which SelectPaperKind later rewrites the
 * paper records together with the saved plain lists.
 */
#include "posprinter/models/impact/common/CPtrN613StReceiptProperty.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinter {

using namespace tables;
using namespace plat::opos;

namespace {

using namespace stid;

constexpr LONG kImpactMagnification = 2;
constexpr LONG kBitmapImpact = 513;   // 0x201
// Differs from the 17 (0x11) of the full table in bit 0 alone.
constexpr LONG kPaperNoWidth = 16;    // 0x10

// An impact cell: both magnifications 2; record A counted double when asked.
CellRow impactCell(LONG width, LONG height, LONG kind, LONG charType, LONG dualWidth, LONG dualHeight)
{
    // Cell is not given the character type, so that and the two maxima are written into the single
    // record afterwards.
    CellRow c = Cell(width, height, kind, dualWidth, dualHeight, kImpactMagnification);
    c.single[kWidthMax] = c.single[kHeightMax] = kImpactMagnification;
    c.single[kCharType] = charType;
    return c;
}

Table n613Table()
{
    Table t;
    t.cells = {impactCell(12, 9, 0, 2, 16, 9), impactCell(10, 9, 1, 2, 16, 9)};
    t.numbers = {{LetterQuality, 0},
                 {SlpLinesNearEndToEnd, 0},
                 {LineSpacing, 12},
                 {LineWidth, 200},
                 {CurrentCartridge, 1},
                 {CapColor, 3},
                 {SlpPrintSide, 0},
                 // Resolution, motion and text features.
                 {DpiX, 80},
                 {DpiY, 72},
                 {BasePitchX, 160},
                 {BasePitchY, 144},
                 {LineWidthMax, 200},
                 {LfMin, 0},
                 {LfMax, 127},
                 {LfDpi, 72},
                 {UnderlineMax, 1},
                 {ReverseFeedMax, 48},
                 {ReverseVideo, 0},
                 {Shade, 0},
                 {Barcode, 0},
                 {BaseLine, 0},
                 {PageMax, 0},
                 {Bitmap, kBitmapImpact},
                 // Mechanism.
                 {Head, 1},
                 {Cutter, 34},
                 {HeadToCutter, 86},
                 {StampToCutter, 0},
                 {Paper, 17},
                 {ValidationPrintLen, 0},
                 {Else, 0},
                 {FunctionFlags, 2},
                 // Run-time values.
                 {FontIndex, 0},
                 {StationSide, 1},
                 {HalfLineHeight, 0},
                 {PaperMode, 0},
                 {stid::SpareValue4, 0},
                 {stid::SpareValue5, 0},
                 {stid::HriFont, 0},
                 {StrikeMax, 1}};
    // SetAll here brings in ids that the rows above lack; n576Table uses it to change ids already
    // present.
    SetAll(t,
           {Cap2Color, CapBitmap, CapBold, CapDhigh, CapDwide, CapDwideDhigh, CapEmptySensor, CapPresent,
            CapRotate180, CapUnderline, CapRecPapercut},
           1);
    SetAll(t,
           {CapBarCode, CapSlpFullslip, CapItalic, CapLeft90, CapNearEndSensor, CapRight90, CapRecStamp,
            CapRecMarkFeed, CapSlpBothSidesPrint, CapCartridgeSensor, CapPageMode},
           0);
    SetAll(t,
           {PageModeDescriptor, PageModeHorizontalPosition, PageModePrintDirection, PageModeVerticalPosition},
           0);
    SetAll(t,
           {BmpDownloadX, BmpDownloadY, BmpDownloadXY, BmpRasterX, BmpRasterY, BmpVariableX, BmpVariableY,
            RasterBandX, RasterBandY, GraphicsDownloadX, GraphicsDownloadY, GraphicsNVX, GraphicsNVY,
            DownloadMemorySize},
           0);
    // Equal to DpiX, and the next line equal to DpiY. A model with another resolution has to
    // change these along with them, as n576Table does.
    SetAll(t, {BmpQualityDpiX, BmpSpeedDpiX, DBmpQualityDpiX, DBmpSpeedDpiX}, 80);
    SetAll(t, {BmpQualityDpiY, BmpSpeedDpiY, DBmpQualityDpiY, DBmpSpeedDpiY}, 72);
    SetAll(t,
           {PageAreaX, PageAreaY, PageAreaSelectable, FontSizeSelectable, PaperLayoutSelectable,
            PeelerSelectable, AutoCutterSelectable},
           0);
    SetAll(t, {PrintAreaX, PrintAreaY, PrintAreaWidth, PrintAreaHeight, PageAreaIndex}, 0);
    t.texts = {{RecLineCharsList, u"33,40"}, {RecBarCodeRotationList, u""}, {RecBitmapRotationList, u"0,180"},
               {LengthStepList, u""},        {FontSizeList, u""},           {PaperLayoutList, u""}};
    // The lists follow from width and cell: 200 dots at 80 dpi are 400 steps of the 160 base
    // pitch, and 400/12 gives 33, 400/10 gives 40. Record 0 agrees with LineWidth and
    // RecLineCharsList above. The three lists must differ, since SelectPaperKind tells the papers
    // apart by them.
    t.papers = {{0, 76.0, 200, u"33,40"}, {1, 69.5, 180, u"30,36"}, {2, 57.5, 150, u"25,30"}};
    return t;
}

Table n576Table()
{
    // Whatever is not changed below keeps its N613 value, for instance Cutter 34 and LfMax 127.
    Table t = n613Table();
    t.cells = {impactCell(9, 24, 0, 1, 24, 24), impactCell(7, 24, 1, 1, 24, 24)};
    SetAll(t, {LineWidth, LineWidthMax}, 450);
    // Base pitch and resolution are equal here, where N613 has them two to one, 160 to 80 and 144
    // to 72.
    SetAll(t,
           {DpiX, DpiY, BasePitchX, BasePitchY, LfDpi, BmpQualityDpiX, BmpQualityDpiY, BmpSpeedDpiX,
            BmpSpeedDpiY, DBmpQualityDpiX, DBmpQualityDpiY, DBmpSpeedDpiX, DBmpSpeedDpiY},
           180);
    Set(t,
        {{LineSpacing, 30},
         {CapBarCode, 1},
         {ReverseFeedMax, 60},
         {Barcode, 67},
         {HeadToCutter, 215},
         {StrikeMax, 0}});
    SetText(t, RecLineCharsList, u"33,42");
    SetText(t, RecBarCodeRotationList, u"0,180");
    // The widths match the N613 papers in inches: 450/180 and 200/80 are both 2.5, 405/180 and
    // 180/80 both 2.25. The third would be 337.5 dots and is held as 337.
    t.papers = {{0, 76.0, 450, u"33,42"}, {1, 69.5, 405, u"30,38"}, {2, 57.5, 337, u"25,32"}};
    return t;
}

// The plain widths in the middle must repeat the papers of n613Table, because a return to kind 0
// writes them. The black-mark lists follow the same sum as there: 171 dots are 342 steps, and
// 342/12 gives 28, 342/10 gives 34.
const MarkPaperSet kFullSet = {{u"30,36", u"28,34", u"23,28"}, {200, 180, 150}, {180, 171, 141}};
// For the A models only paper 0 has a list and widths.
const MarkPaperSet kASet = {{u"30,36", u"", u""}, {200, 0, 0}, {180, 0, 0}};

Table rowsOf(std::initializer_list<NumberRow> numbers)
{
    Table t;
    t.numbers = numbers;
    return t;
}

// The enumerators index the array in rows(), so both must keep the same order and grow together.
enum Rows { kN613, kN576, kN576Ank, kMarkFeed2, kMarkFeed1, kN576D, kPaper16, kN613D, kN613IID };

const Table& rows(Rows which)
{
    // Built once, on the first call, and shared by all stations through const references.
    static const Table all[] = {
        n613Table(),
        n576Table(),
        rowsOf({{Barcode, 64}}),
        rowsOf({{CapRecMarkFeed, 2}}),
        rowsOf({{CapRecMarkFeed, 1}}),
        rowsOf({{CapRecPapercut, 0}, {Cutter, 0}, {HeadToCutter, 189}}),
        rowsOf({{Paper, kPaperNoWidth}}),
        rowsOf({{CapRecPapercut, 0}, {Cutter, 0}, {HeadToCutter, 100}}),
        rowsOf({{CapRecPapercut, 0}, {Cutter, 0}, {HeadToCutter, 69}}),
    };
    return all[which];
}

}   // namespace

void CPtrImpactStReceiptProperty::ApplyImpactTable(const Table& table)
{
    ApplyTable(table);
    // The lists are copied once the table is in place, because SelectPaperKind overwrites those in
    // the records and needs the plain ones to switch back.
    m_normalCharsLists.assign(kPaperRecords, std::u16string());
    for (int k = 0; k < 3; ++k) m_normalCharsLists[static_cast<size_t>(k)] = Paper(k).lineCharsList;
}

template <class Base> LONG CPtrMarkPaperStReceipt<Base>::SelectPaperKind(LONG kind, LONG* extended)
{
    if (extended) *extended = 0;
    // Refused before anything is changed, so an illegal kind leaves the station as it was.
    if (kind != 0 && kind != 1) return OPOS_E_ILLEGAL;
    int current = 0;
    // Finds the paper in use by its list, with record 0 as the fallback. "30,36" is both plain
    // paper 1 and black-mark paper 0, but the three records are always switched together, so only
    // one set is searched.
    for (int i = 0; i < 3; ++i) {
        if (this->Paper(i).lineCharsList == this->LineCharsList()) {
            current = i;
            break;
        }
    }
    const std::vector<std::u16string>& normal = this->NormalCharsLists();
    CPtrStCommonProperty::Table papers;
    for (int j = 0; j < 3; ++j) {
        const auto k = static_cast<size_t>(j);
        const std::u16string list = kind == 0
            ? (k < normal.size() ? normal[k] : std::u16string())
            : (k < m_markCharsLists.size() ? m_markCharsLists[k] : std::u16string());
        const LONG dots = kind == 0 ? m_normalPaperDots[j] : m_markPaperDots[j];
        // The millimetres come from the present record; a switch changes dots and list only.
        papers.papers.push_back({j, this->Paper(j).millimetres, dots, list});
    }
    this->ApplyValues(papers);
    // Read after ApplyValues, so it holds the new figures: on paper 0, going from plain to
    // black-mark takes the width from 200 to 180 and the list from "33,40" to "30,36".
    const CPtrStCommonProperty::PaperRecord& in = this->Paper(current);
    this->LineCharsList() = in.lineCharsList;
    this->AssignNumber(stid::LineWidth, in.dots);
    this->AssignNumber(stid::LineWidthMax, in.dots);
    // With an empty list, or no entry for the current font, LineChars keeps its value.
    if (!this->LineCharsList().empty()) {
        const LONG entry = this->LineCharsEntry(this->Number(stid::FontIndex));
        if (entry >= 0) this->AssignNumber(stid::LineChars, entry);
    }
    // Comes after the new LineWidth has been assigned, as does the PageAreaX copy below.
    this->UpdateSidewaysMaxChars();
    this->AssignNumber(stid::PageAreaX, this->Number(stid::LineWidth));
    return OPOS_SUCCESS;
}

// SelectPaperKind is defined in this source file, so each base in use needs its instantiation
// here, matched by an extern line in the header.
template class CPtrMarkPaperStReceipt<CPtrN613BStReceiptProperty>;
template class CPtrMarkPaperStReceipt<CPtrN613AStReceiptProperty>;
template class CPtrMarkPaperStReceipt<CPtrN613DStReceiptProperty>;
template class CPtrMarkPaperStReceipt<CPtrN613IIBStReceiptProperty>;
template class CPtrMarkPaperStReceipt<CPtrN613IIAStReceiptProperty>;
template class CPtrMarkPaperStReceipt<CPtrN613IIDStReceiptProperty>;

LONG CPtrN576BStReceiptProperty::InitValues()
{
    ApplyImpactTable(rows(kN576));
    return 1;
}

LONG CPtrN576BAnkStReceiptProperty::InitValues()
{
    const LONG result = CPtrN576BStReceiptProperty::InitValues();
    ApplyValues(rows(kN576Ank));
    return result;
}

LONG CPtrN576BMltBMStReceiptProperty::InitValues()
{
    const LONG result = CPtrN576BStReceiptProperty::InitValues();
    ApplyValues(rows(kMarkFeed2));
    return result;
}

LONG CPtrN576DStReceiptProperty::InitValues()
{
    const LONG result = CPtrN576BStReceiptProperty::InitValues();
    // Over the N576 table this turns CapRecPapercut and Cutter to 0 and HeadToCutter from 215 to
    // 189.
    ApplyValues(rows(kN576D));
    return result;
}

LONG CPtrN576DMltBMStReceiptProperty::InitValues()
{
    const LONG result = CPtrN576DStReceiptProperty::InitValues();
    ApplyValues(rows(kMarkFeed1));
    return result;
}

LONG CPtrN613BStReceiptProperty::InitValues()
{
    ApplyImpactTable(rows(kN613));
    return 1;
}

LONG CPtrN613AStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613BStReceiptProperty::InitValues();
    ApplyValues(rows(kPaper16));
    return result;
}

LONG CPtrN613DStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613BStReceiptProperty::InitValues();
    ApplyValues(rows(kN613D));
    return result;
}

LONG CPtrN613BMltBMStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613BStReceiptProperty::InitValues();
    ApplyValues(rows(kMarkFeed2));
    // Only stores the set; the station starts on plain paper until SelectPaperKind is called.
    TakeMarkPaperSet(kFullSet);
    return result;
}

LONG CPtrN613AMltBMStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613AStReceiptProperty::InitValues();
    ApplyValues(rows(kMarkFeed2));
    TakeMarkPaperSet(kASet);
    return result;
}

LONG CPtrN613DMltBMStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613DStReceiptProperty::InitValues();
    ApplyValues(rows(kMarkFeed1));
    TakeMarkPaperSet(kFullSet);
    return result;
}

LONG CPtrN613IIBStReceiptProperty::InitValues()
{
    // Uses the same full table as N613; the two families part in the layers above it.
    ApplyImpactTable(rows(kN613));
    return 1;
}

LONG CPtrN613IIAStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613IIBStReceiptProperty::InitValues();
    ApplyValues(rows(kPaper16));
    return result;
}

LONG CPtrN613IIDStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613IIBStReceiptProperty::InitValues();
    ApplyValues(rows(kN613IID));
    return result;
}

LONG CPtrN613IIBMltBMStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613IIBStReceiptProperty::InitValues();
    ApplyValues(rows(kMarkFeed2));
    TakeMarkPaperSet(kFullSet);
    // Laid on last, turning Paper from 17 to 16; the N613 B black-mark station keeps 17.
    ApplyValues(rows(kPaper16));
    return result;
}

LONG CPtrN613IIAMltBMStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613IIAStReceiptProperty::InitValues();
    ApplyValues(rows(kMarkFeed2));
    // No Paper row is needed here, since the A base has already applied it.
    TakeMarkPaperSet(kASet);
    return result;
}

LONG CPtrN613IIDMltBMStReceiptProperty::InitValues()
{
    const LONG result = CPtrN613IIDStReceiptProperty::InitValues();
    ApplyValues(rows(kMarkFeed1));
    TakeMarkPaperSet(kFullSet);
    // The D base leaves Paper at 17, so the row is applied here as in the B black-mark station.
    ApplyValues(rows(kPaper16));
    return result;
}

}   // namespace posprinter
