/*
 * Holds the starting values of the receipt and slip stations and changes them when the font size
 * type, the paper or the print width mode changes. The tables are layered: each starts as a copy
 * of a more general one and overrides some values, so an edit to stationTable or frontTable
 * reaches the tables built on it. rows() keeps the finished tables, and each InitValues loads one
 * through LoadReceipt or LoadSlip, which also fill the lists and lengths the later setters read.
 * InitValues therefore has to run before those setters. After a change the setters recompute the
 * derived values, through RefreshLines where the line chars list changed as well.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTables.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <iterator>
#include <new>

namespace posprinterlegacy {

using namespace printerkit::tables;
using namespace plat::opos;
namespace stid = printerkit::stid;

namespace {

// Read by type, this is 12 x 24 and 9 x 24 dots for type 0, and 11 x 22 and 8 x 22 for type 1. The
// line chars lists below follow from these widths, so the two must change together.
constexpr FontSizeTable kFontSizes = {{12, 11}, {24, 22}, {9, 8}, {24, 22}};

constexpr char16_t kAllRotations[] = u"0,R90,L90,180";
constexpr char16_t kLengthSteps[] =
    u"80,160,240,320,400,480,560,640,720,800,880,960,1040,1120,1200,1280,1360,1440,1520,1600,1680,1760,1840,1920,"
    u"2000,2080,2160,2240,2320,2400,2480";

// The receipt's papers: the line chars list of each font size type and the page length.
struct ReceiptPaper {
    double millimetres;
    LONG dots;
    const char16_t* lists[2];
    LONG pageLength;
};
// Each list entry is the paper's dots divided by a cell width, rounded down: 480 dots give 480/12
// = 40 and 480/9 = 53 for type 0, 480/11 = 43 and 480/8 = 60 for type 1. The narrower the paper,
// the longer its page.
constexpr ReceiptPaper kReceiptPapers[] = {
    {76.0, 480, {u"40,53", u"43,60"}, 880},
    {82.5, 512, {u"42,56", u"46,64"}, 832},
    {69.5, 432, {u"36,48", u"39,54"}, 984},
    {57.5, 360, {u"30,40", u"32,45"}, 1176},
};
// The QV-G9333's receipt: page lengths of width mode 1 (two colours on half the width).
constexpr LONG kNarrowReceiptPageLength[] = {440, 416, 488, 584};

// The slip's line chars lists by font size type.
constexpr const char16_t* kFrontLists[2] = {u"48,64", u"52,72"};
// From the back side's 552 dots: 552/12 = 46, 552/9 = 61, 552/11 = 50 and 552/8 = 69.
constexpr const char16_t* kBackLists[2] = {u"46,61", u"50,69"};
// From the wide slip's 960 dots: 960/12 = 80, 960/9 = 106, 960/11 = 87 and 960/8 = 120.
constexpr const char16_t* kWideSlipLists[2] = {u"80,106", u"87,120"};

// What all three stations of the QV-G9222 start from.
Table stationTable()
{
    Table t;
    // Two cells are needed, because ApplyFontSize refuses a station with fewer. Their widths, 12
    // and 9, are those of type 0.
    t.cells = {Cell(12, 24, 0, 24, 24, 2), Cell(9, 17, 1, 24, 24, 2)};
    // Line width, page length and page area size are absent here; receiptTable and frontTable
    // supply them.
    t.numbers = {
        {stid::LetterQuality, 0}, {stid::SlpLinesNearEndToEnd, 0}, {stid::LineSpacing, 30}, {stid::Cap2Color, 0},
        {stid::CapBarCode, 1}, {stid::CapBitmap, 1}, {stid::CapBold, 1}, {stid::CapDhigh, 1}, {stid::CapDwide, 1},
        {stid::CapDwideDhigh, 1}, {stid::CapEmptySensor, 1}, {stid::CapItalic, 0}, {stid::CapLeft90, 1},
        {stid::CapRight90, 1}, {stid::CapNearEndSensor, 1}, {stid::CapPresent, 1}, {stid::CapRotate180, 1},
        {stid::CapUnderline, 1}, {stid::CapRecStamp, 0}, {stid::CapRecMarkFeed, 0}, {stid::SlpPrintSide, 0},
        {stid::CapCartridgeSensor, 15}, {stid::CapColor, 1}, {stid::CurrentCartridge, 1}, {stid::CapPageMode, 1},
        {stid::PageModeDescriptor, 15}, {stid::PageModeHorizontalPosition, 0}, {stid::PageModePrintDirection, 1},
        {stid::PageModeVerticalPosition, 0}, {stid::DpiX, 180}, {stid::DpiY, 180}, {stid::BasePitchX, 180},
        {stid::BasePitchY, 180}, {stid::LfMin, 0}, {stid::LfMax, 255}, {stid::LfDpi, 180}, {stid::UnderlineMax, 2},
        {stid::ReverseVideo, 1}, {stid::Shade, 0}, {stid::Bitmap, 1084}, {stid::BmpDownloadX, 2040},
        {stid::BmpDownloadY, 384}, {stid::BmpDownloadXY, 0x18000}, {stid::BmpRasterX, 255}, {stid::BmpRasterY, 4607},
        {stid::BmpVariableX, 2048}, {stid::BmpVariableY, 64}, {stid::RasterBandX, 2048}, {stid::RasterBandY, 64},
        {stid::GraphicsDownloadX, 8192}, {stid::GraphicsDownloadY, 2304}, {stid::GraphicsNVX, 8192},
        {stid::GraphicsNVY, 2304}, {stid::BmpQualityDpiX, 180}, {stid::BmpQualityDpiY, 180}, {stid::BmpSpeedDpiX, 90},
        {stid::BmpSpeedDpiY, 60}, {stid::DBmpQualityDpiX, 180}, {stid::DBmpQualityDpiY, 180},
        {stid::DBmpSpeedDpiX, 90}, {stid::DBmpSpeedDpiY, 90}, {stid::Head, kInkjetHead},
        {stid::StampToCutter, 0}, {stid::BaseLine, 21},
        {stid::ValidationPrintLen, 0}, {stid::Else, 0}, {stid::PageAreaSelectable, 0},
        {stid::FontSizeSelectable, 1}, {stid::FontIndex, 0}, {stid::StationSide, 1},
        {stid::HalfLineHeight, 0}, {stid::PaperMode, 0}, {stid::SpareValue4, 0}, {stid::SpareValue5, 0},
        {stid::PrintAreaX, 0}, {stid::PrintAreaY, 0}, {stid::PrintAreaWidth, 0},
        {stid::PrintAreaHeight, 0}, {stid::PageAreaIndex, 0}, {stid::HriFont, 0},
    };
    t.texts = {{stid::RecBarCodeRotationList, kAllRotations}, {stid::RecBitmapRotationList, kAllRotations},
               {stid::LengthStepList, kLengthSteps}, {stid::FontSizeList, u"0:Standard,1:Increased"},
               {stid::PaperLayoutList, u""}};
    return t;
}

Table receiptTable()
{
    Table t = stationTable();
    // 480 dots and the page length 880 below repeat record 0 of kReceiptPapers, as does the list,
    // so a change to that record has to be made here too.
    SetAll(t, {stid::LineWidth, stid::LineWidthMax, stid::PageAreaX}, 480);
    SetAll(t, {stid::PageMax, stid::PageAreaY}, 880);
    Set(t, {{stid::CapSlpFullslip, 0}, {stid::CapRecPapercut, 1}, {stid::ReverseFeedMax, 0}, {stid::Barcode, 19},
            {stid::Cutter, 34}, {stid::HeadToCutter, 180}, {stid::Paper, 17}, {stid::FunctionFlags, 3},
            {stid::PaperLayoutSelectable, 0}, {stid::PeelerSelectable, 0},
            {stid::AutoCutterSelectable, 0}, {stid::CapSlpBothSidesPrint, 0}});
    SetText(t, stid::RecLineCharsList, kReceiptPapers[0].lists[0]);
    // k becomes the record number that SelectPaper takes. The records start with the lists of type
    // 0, and SetFontSizeType later replaces them with those of the chosen type.
    for (int k = 0; k < static_cast<int>(std::size(kReceiptPapers)); ++k) {
        const ReceiptPaper& p = kReceiptPapers[k];
        t.papers.push_back({k, p.millimetres, p.dots, p.lists[0]});
    }
    return t;
}

Table frontTable()
{
    Table t = stationTable();
    SetAll(t, {stid::LineWidth, stid::LineWidthMax, stid::PageAreaX}, 576);
    SetAll(t, {stid::PageMax, stid::PageAreaY}, 736);
    Set(t, {{stid::CapSlpFullslip, 1}, {stid::CapRecPapercut, 0}, {stid::ReverseFeedMax, 255}, {stid::Barcode, 3},
            {stid::Cutter, 0}, {stid::HeadToCutter, 0}, {stid::Paper, 32}, {stid::FunctionFlags, 0x10003},
            {stid::EndorsementSelectable, 1},
            {stid::CapSlpBothSidesPrint, 1}});
    SetText(t, stid::RecLineCharsList, kFrontLists[0]);
    // Only bar codes lose the sideways directions here; bitmaps keep the four rotations of
    // stationTable.
    SetText(t, stid::RecBarCodeRotationList, u"0,180");
    return t;
}

// The back side: no pictures, no sideways lines, no page mode, no near-end sensor.
Table backTable()
{
    // Starting from the front side keeps its other values, among them the bar code rotations
    // "0,180" and the 0 for papercut.
    Table t = frontTable();
    SetAll(t, {stid::LineWidth, stid::LineWidthMax}, 552);
    // PageAreaX goes to 0 here although the line width is 552, since this side has no page mode
    // area.
    SetAll(t, {stid::PageMax, stid::PageAreaX, stid::PageAreaY, stid::Bitmap, stid::BmpDownloadX, stid::BmpDownloadY,
               stid::BmpDownloadXY, stid::BmpRasterX, stid::BmpRasterY, stid::BmpVariableX, stid::BmpVariableY,
               stid::BmpQualityDpiX, stid::BmpQualityDpiY, stid::BmpSpeedDpiX, stid::BmpSpeedDpiY,
               stid::DBmpQualityDpiX, stid::DBmpQualityDpiY, stid::DBmpSpeedDpiX, stid::DBmpSpeedDpiY,
               stid::CapBitmap, stid::CapLeft90, stid::CapRight90, stid::CapNearEndSensor, stid::CapPageMode,
               stid::PageModeDescriptor, stid::PageModePrintDirection},
           0);
    // Left as the common store starts them.
    Drop(t, {stid::RasterBandX, stid::RasterBandY, stid::GraphicsDownloadX, stid::GraphicsDownloadY,
             stid::GraphicsNVX, stid::GraphicsNVY});
    Set(t, {{stid::StationSide, 2}});
    SetText(t, stid::RecLineCharsList, kBackLists[0]);
    SetText(t, stid::RecBitmapRotationList, u"");
    return t;
}

// Two colours on the QV-G9333's stations.
void twoColours(Table& t) { Set(t, {{stid::Cap2Color, 1}, {stid::CapColor, 3}}); }

Table g9333ReceiptTable()
{
    Table t = receiptTable();
    twoColours(t);
    // Set for the receipt and the front side only; the back side's Bitmap stays 0 from backTable.
    Set(t, {{stid::Bitmap, 1340}});
    // The narrow length, 440 instead of 880, because InitValues starts the station in width mode
    // 1.
    SetAll(t, {stid::PageMax, stid::PageAreaY}, kNarrowReceiptPageLength[0]);
    return t;
}

Table g9333FrontTable()
{
    Table t = frontTable();
    twoColours(t);
    Set(t, {{stid::Bitmap, 1340}});
    // Must equal m_narrowPageLength in CPtrG9333StSlipProperty::InitValues, so that the station
    // starts as mode 1 would leave it.
    SetAll(t, {stid::PageMax, stid::PageAreaY}, 368);
    return t;
}

Table g9333BackTable()
{
    Table t = backTable();
    twoColours(t);
    return t;
}

// The wide single-sided slip of the QV-G9666 and QV-G9888.
void wideSlip(Table& t, LONG pageLength)
{
    // Runs on a finished front table and overrides its width, page length and list, so it has to
    // be the last step.
    SetAll(t, {stid::LineWidth, stid::LineWidthMax, stid::PageAreaX}, 960);
    SetAll(t, {stid::PageMax, stid::PageAreaY}, pageLength);
    Set(t, {{stid::CapSlpBothSidesPrint, 0}, {stid::EndorsementSelectable, 0}});
    SetText(t, stid::RecLineCharsList, kWideSlipLists[0]);
}

Table g9666FrontTable()
{
    Table t = frontTable();
    wideSlip(t, 440);
    return t;
}

Table g9888FrontTable()
{
    // Built on the QV-G9333's front side to keep its two colours and its Bitmap of 1340; wideSlip
    // then replaces the page length 368 with 216.
    Table t = g9333FrontTable();
    wideSlip(t, 216);
    return t;
}

// The values index the array in rows(), so both must keep the same order.
enum class Rows { Receipt, Front, Back, G9333Receipt, G9333Front, G9333Back, G9666Front, G9888Front };

const Table& rows(Rows which)
{
    // Built once, on the first call, and shared by the stations from then on; the const reference
    // keeps a station from changing another's starting values.
    static const Table all[] = {receiptTable(),   frontTable(),       backTable(),
                                g9333ReceiptTable(), g9333FrontTable(), g9333BackTable(),
                                g9666FrontTable(),   g9888FrontTable()};
    return all[static_cast<int>(which)];
}

}   // namespace

// ---- the family's station

bool CPtrG9kStation::ApplyStationTable(const Table& table)
{
    m_fontSizes = kFontSizes;
    // Running out of memory while the lists are stored becomes false here and 0 from InitValues,
    // so that exception does not leave the function.
    try {
        ApplyTable(table);
        m_valuesStored = true;
    } catch (const std::bad_alloc&) {
        m_valuesStored = false;
    }
    return m_valuesStored;
}

// type indexes the size arrays unchecked. Both SetFontSizeType methods test for 0 or 1 first, in
// the same condition.
bool CPtrG9kStation::ApplyFontSize(LONG type)
{
    printerkit::CPtrFont* cells[2] = {MutableFont(0), MutableFont(1)};
    // Both cells are checked before either is changed, so a refusal leaves no half-switched pair.
    if (!cells[0] || !cells[1]) return false;
    const LONG sizes[2][2] = {{m_fontSizes.aWidth[type], m_fontSizes.aHeight[type]},
                              {m_fontSizes.bWidth[type], m_fontSizes.bHeight[type]}};
    for (int c = 0; c < 2; ++c) {
        printerkit::FontCell single{}, dual{};
        // The metrics are read first so that only the single cell's width and height change; its
        // other entries and the dual cell are written back as read.
        cells[c]->GetMetrics(&single, &dual);
        single[printerkit::kCellWidth] = sizes[c][0];
        single[printerkit::kCellHeight] = sizes[c][1];
        cells[c]->SetMetrics(single, dual);
    }
    return true;
}

// Callers replace the line chars list first, since LineChars is taken from it at the current font.
// A negative entry leaves LineChars as it was, but the derived values are computed again in either
// case.
void CPtrG9kStation::RefreshLines()
{
    if (!LineCharsList().empty()) {
        const LONG entry = LineCharsEntry(Number(stid::FontIndex));
        if (entry >= 0) AssignNumber(stid::LineChars, entry);
    }
    UpdateDerivedValues();
}

// ---- receipt

LONG CPtrG9kStReceiptProperty::InitValues() { return LoadReceipt(rows(Rows::Receipt)); }

LONG CPtrG9kStReceiptProperty::LoadReceipt(const Table& table)
{
    if (!ApplyStationTable(table)) return 0;
    // Clearing first removes what an earlier load left. Records past the four papers keep empty
    // lists and a length of 0, which is where SetPrintWidthMode stops counting.
    for (auto& lists : m_typeLists) lists.fill(std::u16string());
    m_pageLength.fill(0);
    for (size_t k = 0; k < std::size(kReceiptPapers); ++k) {
        for (size_t type = 0; type < 2; ++type) m_typeLists[type][k] = kReceiptPapers[k].lists[type];
        m_pageLength[k] = kReceiptPapers[k].pageLength;
    }
    return 1;
}

// Example with type 0: record 1 sets the width and page area to 512 dots, the list to "42,56" and
// the page length to 832, or to 416 on a station in width mode 1. PageLengthFor is virtual and
// makes that difference.
LONG CPtrG9kStReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    const int record = static_cast<int>(index);
    const PaperRecord& paper = Paper(record);
    // Papers are told apart by their dots, so choosing the present width ends here and the list
    // and page length stay untouched.
    if (paper.dots == Number(stid::LineWidth)) return OPOS_SUCCESS;
    TakePaperWidth(index);
    AssignNumber(stid::PageAreaX, paper.dots);
    LineCharsList() = paper.lineCharsList;
    AssignNumber(stid::PageMax, PageLengthFor(record));
    AssignNumber(stid::PageAreaY, PageLengthFor(record));
    RefreshLines();
    return OPOS_SUCCESS;
}

LONG CPtrG9kStReceiptProperty::SetFontSizeType(LONG type)
{
    // The range test stands before ApplyFontSize, which would otherwise index its arrays with a
    // bad type.
    if (type < 0 || type > 1 || !ApplyFontSize(type)) return 0;
    int current = 0;
    // The paper in use is found by its list, so this must come before the lists are replaced. With
    // "42,56" it is record 1, whose list becomes "46,64" for type 1. If no record matches, record
    // 0 is taken.
    for (int k = 0; k < kPaperRecords; ++k)
        if (Paper(k).dots != 0 && Paper(k).lineCharsList == LineCharsList()) {
            current = k;
            break;
        }
    // This table carries paper records only, with their width and dots unchanged and just the list
    // swapped, so it holds no line width or page length.
    Table lists;
    for (int k = 0; k < kPaperRecords; ++k)
        lists.papers.push_back({k, Paper(k).millimetres, Paper(k).dots, m_typeLists[static_cast<size_t>(type)][static_cast<size_t>(k)]});
    ApplyValues(lists);
    LineCharsList() = Paper(current).lineCharsList;
    RefreshLines();
    return 1;
}

LONG CPtrG9333StReceiptProperty::InitValues()
{
    if (LoadReceipt(rows(Rows::G9333Receipt)) == 0) return 0;
    // LoadReceipt has filled m_pageLength with the wide lengths; they must be saved before the
    // next line overwrites the four known records with the narrow ones.
    m_widePageLength = m_pageLength;
    for (size_t k = 0; k < std::size(kNarrowReceiptPageLength); ++k) m_pageLength[k] = kNarrowReceiptPageLength[k];
    m_widthMode = 1;
    return 1;
}

LONG CPtrG9333StReceiptProperty::PageLengthFor(int record) const
{
    return m_widthMode == 1 ? m_pageLength[static_cast<size_t>(record)] : m_widePageLength[static_cast<size_t>(record)];
}

LONG CPtrG9333StReceiptProperty::SetPrintWidthMode(LONG mode)
{
    // Counts the papers up to the first zero length: four after InitValues, none before it, and
    // then the mode is refused.
    int records = 0;
    while (records < kPaperRecords && m_widePageLength[static_cast<size_t>(records)] != 0) ++records;
    if (records == 0) return 0;
    int record = -1;
    // The present paper is found by its width: 432 dots is record 2, which gives 488 in mode 1 and
    // 984 in modes 2 and 3.
    for (int k = 0; k < records; ++k)
        if (Paper(k).dots == Number(stid::LineWidth)) {
            record = k;
            break;
        }
    // A width of no known paper: the mode's own number stands for the record.
    if (record < 0) record = static_cast<int>(mode);
    // Both checks come before m_widthMode is set, so a refused mode changes nothing.
    if (mode != 1 && mode != 2 && mode != 3) return 0;
    if (record < 0 || record >= kPaperRecords) return 0;
    // Must be set before PageLengthFor, which picks the narrow or wide lengths by it.
    m_widthMode = mode;
    const LONG length = PageLengthFor(record);
    AssignNumber(stid::PageMax, length);
    AssignNumber(stid::PageAreaY, length);
    UpdateDerivedValues();
    return 1;
}

// ---- slip faces

LONG CPtrG9kStSlipProperty::InitValues() { return LoadSlip(rows(Rows::Front), kFrontLists); }

// lists[0] should be the list the table itself starts with, so that going back to type 0 restores
// the starting list.
LONG CPtrG9kStSlipProperty::LoadSlip(const Table& table, const char16_t* const lists[2])
{
    if (!ApplyStationTable(table)) return 0;
    m_typeLists = {lists[0], lists[1]};
    return 1;
}

// A slip has no paper records, so one list per type is enough: type 1 turns the front side's
// "48,64" into "52,72".
LONG CPtrG9kStSlipProperty::SetFontSizeType(LONG type)
{
    if (type < 0 || type > 1 || !ApplyFontSize(type)) return 0;
    LineCharsList() = m_typeLists[static_cast<size_t>(type)];
    RefreshLines();
    return 1;
}

LONG CPtrG9kStSlipRevProperty::InitValues() { return LoadSlip(rows(Rows::Back), kBackLists); }

LONG CPtrG9333StSlipProperty::InitValues()
{
    m_narrowPageLength = 368;
    m_widePageLength = 736;
    return LoadSlip(rows(Rows::G9333Front), kFrontLists);
}

LONG CPtrG9333StSlipProperty::SetPrintWidthMode(LONG mode)
{
    // The wide length is 0 until InitValues has run, so an earlier call is refused.
    if (m_widePageLength == 0) return 0;
    if (mode != 1 && mode != 2 && mode != 3) return 0;
    // Unlike the receipt, the mode is not remembered, as no later paper choice here has to look it
    // up.
    const LONG length = mode == 1 ? m_narrowPageLength : m_widePageLength;
    AssignNumber(stid::PageMax, length);
    AssignNumber(stid::PageAreaY, length);
    UpdateDerivedValues();
    return 1;
}

LONG CPtrG9333StSlipRevProperty::InitValues() { return LoadSlip(rows(Rows::G9333Back), kBackLists); }

// ---- the OCR-B values

template <class Base>
LONG CPtrOcrbStation<Base>::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    // Only the two OCR-B ids are handled here; any other id goes on to the base station unchanged.
    if (id != g9kid::OcrbWanted && id != g9kid::OcrbActive) return Base::GetPropertyNumber(id, value, raw, mapMode);
    // Without the raw flag the caller gets the value 0 and the result 0; with it, the stored value
    // and 1. value may be null.
    if (value) *value = raw ? (id == g9kid::OcrbWanted ? m_wanted : m_active) : 0;
    return raw ? 1 : 0;
}

template <class Base>
LONG CPtrOcrbStation<Base>::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode)
{
    if (id != g9kid::OcrbWanted && id != g9kid::OcrbActive)
        return Base::SetPropertyNumber(id, value, extended, internal, mapMode);
    // Cleared before the refusal below, so a write without the internal flag also returns an
    // extended code of 0.
    if (extended) *extended = 0;
    if (!internal) return OPOS_E_ILLEGAL;
    (id == g9kid::OcrbWanted ? m_wanted : m_active) = value;
    return OPOS_SUCCESS;
}

// The template's methods are defined in this source file, so each base that other sources use
// needs an instantiation here; a new base without one would fail to link.
template class CPtrOcrbStation<CPtrG9kStReceiptProperty>;
template class CPtrOcrbStation<CPtrG9kStSlipProperty>;
template class CPtrOcrbStation<CPtrG9333StReceiptProperty>;
template class CPtrOcrbStation<CPtrG9333StSlipProperty>;

LONG CPtrG9666StSlipProperty::InitValues() { return LoadSlip(rows(Rows::G9666Front), kWideSlipLists); }

LONG CPtrG9888StSlipProperty::InitValues()
{
    // 216 is also the page length in this model's table, so the station starts in mode 1. The wide
    // length, 440, is the one the QV-G9666 slip uses.
    m_narrowPageLength = 216;
    m_widePageLength = 440;
    return LoadSlip(rows(Rows::G9888Front), kWideSlipLists);
}

}   // namespace posprinterlegacy
