#include "posprinter2/models/compact/common/CPtrPocketStReceiptProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/DefaultLineChars.h"
#include "posshared/COposRegistry.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StandardReceiptTables.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <iterator>

namespace posprinter2 {

using namespace plat::opos;
using namespace printerkit::stid;
using printerkit::tables::Cell;
using pocket::CellRow;
using pocket::FontSet;
using pocket::Table;
namespace tables = printerkit::tables;

namespace {

// A font whose double-byte cell has a number of its own.
CellRow cellWithDualNumber(LONG width, LONG height, LONG number, LONG dualWidth, LONG dualNumber)
{
    CellRow c = Cell(width, height, number, dualWidth);
    c.dual[printerkit::kFontKind] = dualNumber;
    return c;
}

}   // namespace

// ---- tables

Table pocket::Pocket1Table()
{
    Table t = printerkit::pocket1::ReceiptTable();
    tables::Set(t, {{FontIndex, 0}, {Paper, 17}});
    return t;
}

Table pocket::CellsOnly(std::vector<CellRow> cells)
{
    Table t;
    t.cells = std::move(cells);
    return t;
}

namespace {

// Pocket2: the 180 dpi table with the compact page length, images and distance to the cutter.
Table pocket2Table()
{
    Table t = printerkit::standard::ReceiptTable();
    t.cells = {Cell(12, 24, 0), Cell(9, 17, 1)};
    tables::SetAll(t, {PageMax, PageAreaY}, 2400);
    tables::Set(t, {{CapNearEndSensor, 0},
                    {Barcode, printerkit::compact203::kBarcodeWithExtraSymbols},
                    {Bitmap, printerkit::compact203::kBitmapWithExtraKinds},
                    {BmpDownloadXY, 65536},
                    {BmpRasterX, 19200},
                    {BmpRasterY, 2400},
                    {HeadToCutter, 115}});
    t.papers = {{0, 79.5, 512, u"42,56"}, {1, 79.5, 480, u"48,53"}, {2, 57.5, 360, u"30,40"}, {3, 57.5, 360, u"36,40"}};
    return t;
}

// Pocket3: Pocket1's table with the other cutter command and four records.
Table pocket3Table()
{
    Table t = pocket::Pocket1Table();
    tables::Set(t, {{Cutter, 52}});
    t.papers = {{0, 79.5, 576, u"48,57,64"},
                {1, 79.5, 546, u"42,54,60"},
                {2, 57.5, 420, u"35,42,46"},
                {3, 57.5, 420, u"32,42,46"}};
    return t;
}

std::vector<CellRow> pocket98StandardFonts()
{
    return {Cell(12, 24, 0), Cell(10, 24, 1, 20), cellWithDualNumber(9, 17, 2, 20, 1)};
}

// Pocket98: Pocket3's table on 576 dots with its images, 167 dots to the cutter and seven records.
Table pocket98Table()
{
    Table t = pocket3Table();
    t.cells = pocket98StandardFonts();
    tables::SetAll(t, {LineWidth, LineWidthMax, PageAreaX}, 576);
    tables::SetAll(t, {BmpRasterX, RasterBandX}, 1024);
    tables::Set(t, {{BmpDownloadY, 368},
                    {BmpDownloadXY, 98304},
                    {BmpRasterY, 4095},
                    {RasterBandY, 831},
                    {HeadToCutter, 167}});
    tables::SetText(t, RecLineCharsList, u"48,57,64");
    t.papers = {{0, 80.0, 576, u"48,57,64"}, {1, 80.0, 576, u"48,72"},    {2, 80.0, 546, u"42,54,60"},
                {3, 58.0, 432, u"36,43,48"}, {4, 58.0, 420, u"35,42,46"}, {5, 58.0, 416, u"34,52"},
                {6, 58.0, 420, u"32,42,46"}};
    return t;
}

LONG numberOf(const Table& t, LONG id)
{
    for (const auto& n : t.numbers)
        if (n.id == id) return n.value;
    return 0;
}

// ---- Pocket98's font sets

const std::vector<CellRow>& pocket98SmallFonts()
{
    static const std::vector<CellRow> cells = {Cell(12, 24, 0), Cell(8, 16, 1, 16, 16)};
    return cells;
}

const std::vector<CellRow>& pocket98NarrowFonts()
{
    static const std::vector<CellRow> cells = {Cell(13, 24, 0, 26), Cell(10, 24, 1, 20),
                                               cellWithDualNumber(9, 17, 2, 20, 1)};
    return cells;
}

// The font-set operation of each paper record, by index.
using RecordFontSet = LONG (CPtrPocket98MltStReceiptProperty::*)();
constexpr RecordFontSet kRecordFontSets[] = {
    &CPtrPocket98MltStReceiptProperty::UseWidth576Fonts,       &CPtrPocket98MltStReceiptProperty::UseWidth576SmallFonts,
    &CPtrPocket98MltStReceiptProperty::UseWidth546NarrowFonts, &CPtrPocket98MltStReceiptProperty::UseWidth432Fonts,
    &CPtrPocket98MltStReceiptProperty::UseWidth420Fonts,       &CPtrPocket98MltStReceiptProperty::UseWidth416SmallFonts,
    &CPtrPocket98MltStReceiptProperty::UseWidth420NarrowFonts,
};

}   // namespace

const Table& pocket::Pocket2ReceiptTable()
{
    static const Table t = pocket2Table();
    return t;
}

const Table& pocket::Pocket3ReceiptTable()
{
    static const Table t = pocket3Table();
    return t;
}

FontSet pocket::WideFontsOf(const Table& t) { return {t.cells, 0, numberOf(t, BasePitchY)}; }

LONG pocket::ReadPaperIndexOption(const std::u16string& deviceKey, LONG current)
{
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::toUtf8(deviceKey).c_str(), 0) != posshared::kRegOk) return current;
    DWORD v = 0;
    return reg.QueryDword("OptionPaperIndex", &v) == posshared::kRegOk ? static_cast<LONG>(v) : current;
}

// ---- Pocket2 and Pocket3

CPtrPocketStReceiptProperty::~CPtrPocketStReceiptProperty() = default;

LONG CPtrPocketStReceiptProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    if (id == printerkit::stid::NarrowFontSet) return m_narrowSet;
    return CutterDistanceWrite::GetPropertyNumber(id, value, raw, mapMode);
}

LONG CPtrPocketStReceiptProperty::LoadCustomValues(const std::u16string& deviceName)
{
    if (!deviceName.empty()) m_deviceKey = deviceName;
    return CutterDistanceWrite::LoadCustomValues(deviceName);
}

LONG CPtrPocketStReceiptProperty::InitValues()
{
    ApplyTable(ReceiptTable());
    m_narrowSet = 0;
    return 1;
}

LONG CPtrPocketStReceiptProperty::DefaultFontIndex(LONG) const { return 0; }

LONG CPtrPocketStReceiptProperty::InstallFontSet(const FontSet& set)
{
    const LONG number = CurrentFontKind();
    ReplaceFonts(set.cells, set.cells.front());
    AssignNumber(FontIndex, FontIndexOfKind(number, Number(FontIndex)));
    Table values;
    if (set.lineWidth != 0) tables::SetAll(values, {LineWidth, LineWidthMax, PageAreaX}, set.lineWidth);
    if (set.basePitchY != 0) tables::Set(values, {{BasePitchY, set.basePitchY}});
    ApplyValues(values);
    return ReapplyLineChars();
}

LONG CPtrPocketStReceiptProperty::UseNarrowFontSet() { return InstallFontSet(NarrowFonts()); }

LONG CPtrPocketStReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index)) return OPOS_E_ILLEGAL;
    const LONG fontBefore = Number(FontIndex);
    if (!mobile::DefaultLineCharsConfigured(m_deviceKey)) AssignNumber(FontIndex, DefaultFontIndex(index));
    if (index == 1 || index == 3) {
        if (m_narrowSet == 0) UseNarrowFontSet();
        m_narrowSet = 1;
    } else if (m_narrowSet != 0) {
        // A wide record after the narrow set: the table's fonts again, the font kept by number.
        InstallFontSet(WideFonts());
        m_narrowSet = 0;
    }
    TakePaperRecord(index);
    // The line height and what follows it belong to the font now in use.
    if (Number(FontIndex) != fontBefore) ApplyFontChange();
    return OPOS_SUCCESS;
}

CPtrPocket3StReceiptProperty::~CPtrPocket3StReceiptProperty() = default;

const Table& CPtrPocket3StReceiptProperty::ReceiptTable() const { return pocket::Pocket3ReceiptTable(); }

const FontSet& CPtrPocket3StReceiptProperty::WideFonts() const
{
    static const FontSet set = pocket::WideFontsOf(pocket::Pocket3ReceiptTable());
    return set;
}

const FontSet& CPtrPocket3StReceiptProperty::NarrowFonts() const
{
    static const FontSet set = {{Cell(13, 24, 0, 26), Cell(10, 24, 1), Cell(9, 17, 1)}, 546, 203};
    return set;
}

LONG CPtrPocket3StReceiptProperty::DefaultFontIndex(LONG record) const { return record == 2 || record == 3 ? 1 : 0; }

// ---- Pocket98

CPtrPocket98MltStReceiptProperty::~CPtrPocket98MltStReceiptProperty() = default;

const Table& CPtrPocket98MltStReceiptProperty::ReceiptTable() const
{
    static const Table t = pocket98Table();
    return t;
}

LONG CPtrPocket98MltStReceiptProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    if (id == pocket::SelectedPaperRecord) {
        if (value) *value = m_selectedRecord;
        return 1;
    }
    return CPtrPocket3StReceiptProperty::GetPropertyNumber(id, value, raw, mapMode);
}

LONG CPtrPocket98MltStReceiptProperty::InitValues()
{
    CPtrPocket3StReceiptProperty::InitValues();
    m_selectedRecord = 0;
    return 1;
}

LONG CPtrPocket98MltStReceiptProperty::SelectPaper(LONG index)
{
    if (!PaperSelectable(index) || index >= static_cast<LONG>(std::size(kRecordFontSets))) return OPOS_E_ILLEGAL;
    (this->*kRecordFontSets[index])();
    m_selectedRecord = index;
    TakePaperRecord(index);
    return OPOS_SUCCESS;
}

void CPtrPocket98MltStReceiptProperty::keepFontIndexInList()
{
    const LONG index = Number(FontIndex);
    if (index < 0 || static_cast<size_t>(index) >= FontCount()) AssignNumber(FontIndex, 0);
}

void CPtrPocket98MltStReceiptProperty::UpdateLineHeight()
{
    keepFontIndexInList();
    CPtrPocket3StReceiptProperty::UpdateLineHeight();
}

void CPtrPocket98MltStReceiptProperty::UpdateSidewaysMaxChars()
{
    keepFontIndexInList();
    CPtrPocket3StReceiptProperty::UpdateSidewaysMaxChars();
}

LONG CPtrPocket98MltStReceiptProperty::UseStandardFontSet() { return InstallFontSet({pocket98StandardFonts()}); }

LONG CPtrPocket98MltStReceiptProperty::useStandardFontsOn(LONG width)
{
    UseStandardFontSet();
    Table values;
    tables::SetAll(values, {LineWidth, LineWidthMax, PageAreaX}, width);
    ApplyValues(values);
    return width;
}

LONG CPtrPocket98MltStReceiptProperty::UseWidth576Fonts() { return useStandardFontsOn(576); }
LONG CPtrPocket98MltStReceiptProperty::UseWidth420Fonts() { return useStandardFontsOn(420); }
LONG CPtrPocket98MltStReceiptProperty::UseWidth432Fonts() { return useStandardFontsOn(432); }
LONG CPtrPocket98MltStReceiptProperty::UseWidth576SmallFonts() { return InstallFontSet({pocket98SmallFonts(), 576}); }
LONG CPtrPocket98MltStReceiptProperty::UseWidth416SmallFonts() { return InstallFontSet({pocket98SmallFonts(), 416}); }
LONG CPtrPocket98MltStReceiptProperty::UseWidth546NarrowFonts() { return InstallFontSet({pocket98NarrowFonts(), 546}); }
LONG CPtrPocket98MltStReceiptProperty::UseWidth420NarrowFonts() { return InstallFontSet({pocket98NarrowFonts(), 420}); }

}   // namespace posprinter2
