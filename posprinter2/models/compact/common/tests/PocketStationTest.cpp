// The receipt stations of the compact families: every table with its derived values, the paper
// records (the narrow sets of Pocket2 and Pocket3 by the record selected and the table's fonts back
// after them, Pocket1's cell by its record, the 42-column fonts kept, Pocket98's font set per
// record), the registry values they read, the head-to-cutter distance and the refused records;
// the multi-font editions' tables over them and their double-byte cells by code page.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontStReceiptProperty.h"
#include "posprinter2/models/compact/common/CPtrPocketStReceiptProperty.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1StReceiptProperty.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2StReceiptProperty.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/tests/TableExpect.h"

#include <functional>
#include <memory>
#include <vector>

namespace stid = printerkit::stid;

namespace {

using namespace printerkit::testing;
using namespace printerkit::stid;
using namespace plat::opos;
using posprinter2::CPtrJ64StReceiptProperty;
using posprinter2::CPtrPocket1Mode42CAnkStReceiptProperty;
using posprinter2::CPtrPocket1Mode42CMltStReceiptProperty;
using posprinter2::CPtrPocket1Mode42CStReceiptProperty;
using posprinter2::CPtrPocket1StReceiptProperty;
using posprinter2::CPtrPocket2MultiFontStReceiptProperty;
using posprinter2::CPtrPocket2StReceiptProperty;
using posprinter2::CPtrPocket3StReceiptProperty;
using posprinter2::CPtrPocket98MltStReceiptProperty;
using posprinter2::CPtrPocket98MultiFontStReceiptProperty;
using posprinter2::CPtrPocketMultiFontStReceiptProperty;
using posprinter2::CPtrq64IIIStReceiptProperty;
using Station = printerkit::CPtrStCommonProperty;
using Make = std::function<std::unique_ptr<Station>()>;

// Wraps construction in a function without a type parameter, so stations of different classes can
// share a table. Each call creates a new station, which keeps one row's changes out of the next.
template <class T> Make make()
{
    return [] { return std::unique_ptr<Station>(new T()); };
}

// These constants hold factories, not stations: nothing is constructed until a test calls init().
const Make kPocket2 = make<CPtrPocket2StReceiptProperty>();
const Make kPocket1 = make<CPtrPocket1StReceiptProperty>();
const Make kMode42C = make<CPtrPocket1Mode42CStReceiptProperty>();
const Make kMode42CAnk = make<CPtrPocket1Mode42CAnkStReceiptProperty>();
const Make kMode42CMlt = make<CPtrPocket1Mode42CMltStReceiptProperty>();
const Make kPocket3 = make<CPtrPocket3StReceiptProperty>();
const Make kPocket98 = make<CPtrPocket98MltStReceiptProperty>();
const Make kMultiFont = make<CPtrPocketMultiFontStReceiptProperty>();
const Make kq64III = make<CPtrq64IIIStReceiptProperty>();
const Make kJ64 = make<CPtrJ64StReceiptProperty>();
const Make kPocket2MultiFont = make<CPtrPocket2MultiFontStReceiptProperty>();
const Make kPocket98MultiFont = make<CPtrPocket98MultiFontStReceiptProperty>();

// ---- what each table must hold, told against the 203 dpi reference

// Pocket1: three cells on the 58 mm record, 12 x 24 in use: 420 / 12 = 35 characters, (420 - 21) /
// 30 + 1 = 14 sideways lines of 2400 / 12 = 200 characters, 115 dots (4 lines) to the cutter.
TableExpect pocket1()
{
    // Starts from the reference and overrides only what differs, and the other tables build on
    // this one in turn, so a change here reaches nearly all of them. The record in use is the
    // second, with 420 dots, which is why the widths match papers[1] and not papers[0].
    TableExpect e = referenceTable();
    e.cells = {cellOf(12, 24, 0), cellOf(10, 24, 1), cellOf(9, 17, 1)};
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 420)
        .setAll({PageMax, PageAreaY}, 2400)
        .set({{Barcode, 8183},
              {Bitmap, 1658},
              {BmpDownloadXY, 65536},
              {BmpRasterX, 19200},
              {BmpRasterY, 2400},
              {HeadToCutter, 115},
              {LineChars, 35},
              {SidewaysMaxLines, 14},
              {SidewaysMaxChars, 200}});
    // One entry per cell, rounded down: 420 / 12 = 35, 420 / 10 = 42, 420 / 9 = 46.
    e.lineCharsList = u"35,42,46";
    e.papers[0] = u"79.5[mm] : 576[dot] : 48,57,64";
    e.papers[1] = u"57.5[mm] : 420[dot] : 35,42,46";
    return e;
}

// The 42-column mode: 13-dot cells on 546 dots, 42 characters, 2400 / 13 = 184 sideways characters
// on (546 - 21) / 30 + 1 = 18 lines.
TableExpect mode42C()
{
    TableExpect e = pocket1();
    // The last argument is the double-byte width, here 26 for all three cells, twice the 13 dots
    // of the first one.
    e.cells = {cellOf(13, 24, 0, 26), cellOf(10, 24, 1, 26), cellOf(9, 17, 1, 26)};
    e.defaults = cellOf(13, 24, 0, 26);
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 546)
        .set({{BasePitchY, 203}, {Bitmap, 634}, {LineChars, 42}, {SidewaysMaxChars, 184}, {SidewaysMaxLines, 18}});
    // The first cell sets the mode's name: 546 / 13 = 42, then 546 / 10 = 54 and 546 / 9 = 60. On
    // the 420 dot record the same cells give 32, 42 and 46.
    e.lineCharsList = u"42,54,60";
    e.papers[0] = u"79.5[mm] : 546[dot] : 42,54,60";
    e.papers[1] = u"57.5[mm] : 420[dot] : 32,42,46";
    return e;
}

TableExpect mode42CAnk()
{
    TableExpect e = mode42C();
    // Differs from the plain 42-column table only in the double-byte width of the second and third
    // cells, 20 instead of 26.
    e.cells = {cellOf(13, 24, 0, 26), cellOf(10, 24, 1, 20), cellOf(9, 17, 1, 20)};
    return e;
}

// Pocket3: Pocket1's table with cutter command 52 and four records.
TableExpect pocket3()
{
    TableExpect e = pocket1();
    e.set({{Cutter, 52}});
    // Records 1 and 3 are the narrow ones, with counts worked out on a 13-dot first cell: 546 / 13
    // = 42 and 420 / 13 = 32. Record 0 comes unchanged from Pocket1's table.
    e.papers[1] = u"79.5[mm] : 546[dot] : 42,54,60";
    e.papers[2] = u"57.5[mm] : 420[dot] : 35,42,46";
    e.papers[3] = u"57.5[mm] : 420[dot] : 32,42,46";
    return e;
}

// For a cell whose double-byte half carries another font number than its single-byte half, as with
// Pocket98's 9 x 17 cell, which is number 2 but 1 for double-byte.
CellExpect cellWithDualNumber(LONG w, LONG h, LONG kind, LONG dw, LONG dualKind)
{
    CellExpect c = cellOf(w, h, kind, dw);
    c.dual[printerkit::kFontKind] = dualKind;
    return c;
}

// Pocket98: 576 dots and its images; 167 dots to the cutter are 6 lines.
TableExpect pocket98()
{
    TableExpect e = pocket3();
    e.cells = {cellOf(12, 24, 0), cellOf(10, 24, 1, 20), cellWithDualNumber(9, 17, 2, 20, 1)};
    // The derived values follow from the width and the cutter distance: 576 / 12 = 48 characters,
    // (576 - 21) / 30 + 1 = 19 sideways lines, and 167 / 30 rounded up gives 6 lines.
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 576)
        .setAll({BmpRasterX, RasterBandX}, 1024)
        .set({{BmpDownloadY, 368},
              {BmpDownloadXY, 98304},
              {BmpRasterY, 4095},
              {RasterBandY, 831},
              {HeadToCutter, 167},
              {LineChars, 48},
              {RecLinesToPaperCut, 6},
              {SidewaysMaxLines, 19}});
    e.lineCharsList = u"48,57,64";
    // Records 1 and 5 list two counts because they use the set with an 8 x 16 second cell: 576 / 8
    // = 72 and 416 / 8 = 52. Records 2 and 6 are counted on the 13-dot cell. The order is the
    // record index that the tests below select by.
    const char16_t* papers[] = {u"80.0[mm] : 576[dot] : 48,57,64", u"80.0[mm] : 576[dot] : 48,72",
                                u"80.0[mm] : 546[dot] : 42,54,60", u"58.0[mm] : 432[dot] : 36,43,48",
                                u"58.0[mm] : 420[dot] : 35,42,46", u"58.0[mm] : 416[dot] : 34,52",
                                u"58.0[mm] : 420[dot] : 32,42,46"};
    for (size_t i = 0; i < std::size(papers); ++i) e.papers[i] = papers[i];
    return e;
}

// Pocket2: 180 dpi on 512 dots with two cells: 42 characters, 17 sideways lines of 200.
TableExpect pocket2()
{
    TableExpect e = pocket1();
    e.cells = {cellOf(12, 24, 0), cellOf(9, 17, 1)};
    // 512 / 12 = 42 characters and (512 - 21) / 30 + 1 = 17 sideways lines. The resolution values
    // have to be set one group at a time since the reference table is for 203 dpi.
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 512)
        .setAll({DpiX, DpiY, BasePitchX, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY},
                180)
        .setAll({BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 90)
        .set({{BasePitchY, 360}, {BmpSpeedDpiY, 60}, {LineChars, 42}, {SidewaysMaxLines, 17}});
    e.lineCharsList = u"42,56";
    // Records 1 and 3 count on the 10-dot cell of the narrow set, 480 / 10 = 48 and 360 / 10 = 36;
    // records 0 and 2 count on the 12-dot cell.
    e.papers[0] = u"79.5[mm] : 512[dot] : 42,56";
    e.papers[1] = u"79.5[mm] : 480[dot] : 48,53";
    e.papers[2] = u"57.5[mm] : 360[dot] : 30,40";
    e.papers[3] = u"57.5[mm] : 360[dot] : 36,40";
    return e;
}

// The multi-font compact table: Pocket3's with cutter command 34 on the 10 x 24 cell, 420 / 10 = 42
// characters and 2400 / 10 = 240 sideways.
TableExpect multiFont(LONG cutter)
{
    // The cutter command is the parameter because it is all that separates these stations in the
    // table: the tests pass 52 for q64III and 34 for the other two.
    TableExpect e = pocket3();
    e.set({{Cutter, cutter}, {FontIndex, 1}, {LineChars, 42}, {SidewaysMaxChars, 240}});
    return e;
}

// Holds one station at a time. The helpers below work on the station made last, so a check always
// refers to the most recent init().
class PocketStationTest : public StationTest {
protected:
    // Destroys the previous station, so a reference from an earlier call must not be used after
    // this one. Registry values have to be written beforehand, because the station reads them
    // while it initialises.
    Station& init(const Make& make)
    {
        m_station = make();
        m_station->Initialise(kStationDevice);
        return *m_station;
    }
    template <class T> T& init()
    {
        init(make<T>());
        // The cast needs no check, as make<T>() has just created exactly this class.
        return static_cast<T&>(*m_station);
    }
    // 0x11000 answers through the result; Pocket2, Pocket3 and Pocket98 leave the value alone.
    LONG narrowSet()
    {
        // An arbitrary start value; if it is still there after the call, the station answered
        // through the result alone.
        LONG untouched = 77;
        const LONG flag = m_station->GetPropertyNumber(stid::NarrowFontSet, &untouched, 1, 1);
        // The cast gives null for stations outside this base class, and for those only the
        // returned flag matters.
        if (dynamic_cast<posprinter2::CPtrPocketStReceiptProperty*>(m_station.get())) {
            EXPECT_EQ(untouched, 77);
        }
        return flag;
    }
    // Writes the way an application does, in contrast to setRaw(), and passes on the result only;
    // the extended code is dropped.
    LONG setApp(LONG id, LONG value)
    {
        LONG ext = -1;
        return m_station->SetPropertyNumber(id, value, &ext, 0, 1);
    }

    std::unique_ptr<Station> m_station;
};

TEST_F(PocketStationTest, TablesAndTheirDerivedValues)
{
    struct Row {
        const char* name;
        Make make;
        // A plain function pointer is enough because the lambdas in the table capture nothing,
        // which is also how multiFont() gets its argument fixed per row.
        TableExpect (*expect)();
    };
    // The last two rows reuse the single-font tables: until a code page is given, the multi-font
    // editions of Pocket2 and Pocket98 must match their single-font twins.
    const Row rows[] = {
        /* 0 */ {"Pocket2", kPocket2, pocket2},
        /* 1 */ {"Pocket1", kPocket1, pocket1},
        /* 2 */ {"Pocket1 42-column", kMode42C, mode42C},
        /* 3 */ {"Pocket1 42-column Ank", kMode42CAnk, mode42CAnk},
        /* 4 */ {"Pocket1 42-column Mlt", kMode42CMlt, mode42C},
        /* 5 */ {"Pocket3", kPocket3, pocket3},
        /* 6 */ {"Pocket98", kPocket98, pocket98},
        /* 7 */ {"PocketMultiFont", kMultiFont, [] { return multiFont(34); }},
        /* 8 */ {"q64III", kq64III, [] { return multiFont(52); }},
        /* 9 */ {"J64", kJ64, [] { return multiFont(34); }},
        /* 10 */ {"Pocket2MultiFont", kPocket2MultiFont, pocket2},
        /* 11 */ {"Pocket98MultiFont", kPocket98MultiFont, pocket98},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Station& st = init(r.make);
        expectTable(st, r.expect());
        // No station reports the narrow set before a record has been selected.
        EXPECT_EQ(narrowSet(), 0);
    }
}

// The records selected one after another, and what the station holds after the last.
TEST_F(PocketStationTest, PaperRecordsAndTheirFonts)
{
    // Each text lists the cells in index order as width x height, a slash, the double-byte cell,
    // and the font number behind k.
    const char* pocket2Wide = "12x24/24x24 k0 9x17/24x24 k1";
    const char* pocket2Narrow = "10x24/20x24 k0 9x17/20x24 k1";
    const char* threeCells = "12x24/24x24 k0 10x24/24x24 k1 9x17/24x24 k1";
    const char* pocket3Narrow = "13x24/26x24 k0 10x24/24x24 k1 9x17/24x24 k1";
    const char* mode42CCells = "13x24/26x24 k0 10x24/26x24 k1 9x17/26x24 k1";
    const char* pocket98Standard = "12x24/24x24 k0 10x24/20x24 k1 9x17/20x24 k2";
    // The records are selected in order and only the state after the last is compared, so a row
    // with two records shows what the first one leaves behind.
    struct Row {
        const char* name;
        Make make;
        std::vector<LONG> records;
        LONG lineWidth;
        const char16_t* list;
        LONG lineChars, fontIndex, basePitchY, narrow;
        const char* fonts;
    };
    // Rows 9 and 10 select the same Pocket1 record with different results: coming from 80 mm the
    // 10 x 24 font is taken with 42 characters, while selecting it when already in use keeps the
    // first font with 35. For Pocket2 and Pocket3 a narrow record halves the vertical pitch, 360
    // to 180 and 406 to 203. Pocket98 keeps 406 and reports 0 even on its narrow record, although
    // its first cell becomes 13 dots wide.
    const Row rows[] = {
        /* 0 */ {"Pocket2 narrow 80 mm", kPocket2, {1}, 480, u"48,53", 48, 0, 180, 1, pocket2Narrow},
        /* 1 */ {"Pocket2 narrow 58 mm", kPocket2, {3}, 360, u"36,40", 36, 0, 180, 1, pocket2Narrow},
        /* 2 */ {"Pocket2 wide after narrow", kPocket2, {1, 0}, 512, u"42,56", 42, 0, 360, 0, pocket2Wide},
        /* 3 */ {"Pocket2 58 mm wide", kPocket2, {2}, 360, u"30,40", 30, 0, 360, 0, pocket2Wide},
        /* 4 */ {"Pocket3 58 mm: 10 x 24", kPocket3, {2}, 420, u"35,42,46", 42, 1, 406, 0, threeCells},
        /* 5 */ {"Pocket3 58 mm narrow", kPocket3, {3}, 420, u"32,42,46", 42, 1, 203, 1, pocket3Narrow},
        /* 6 */ {"Pocket3 80 mm narrow", kPocket3, {1}, 546, u"42,54,60", 42, 0, 203, 1, pocket3Narrow},
        /* 7 */ {"Pocket3 wide after narrow", kPocket3, {3, 0}, 576, u"48,57,64", 48, 0, 406, 0, threeCells},
        /* 8 */ {"Pocket1 80 mm", kPocket1, {0}, 576, u"48,57,64", 48, 0, 406, 0, threeCells},
        /* 9 */ {"Pocket1 58 mm after 80", kPocket1, {0, 1}, 420, u"35,42,46", 42, 1, 406, 0, threeCells},
        /* 10 */ {"Pocket1 58 mm in use", kPocket1, {1}, 420, u"35,42,46", 35, 0, 406, 0, threeCells},
        /* 11 */ {"42-column 58 mm", kMode42C, {1}, 420, u"32,42,46", 32, 0, 203, 0, mode42CCells},
        /* 12 */ {"42-column back to 80 mm", kMode42C, {1, 0}, 546, u"42,54,60", 42, 0, 203, 0, mode42CCells},
        /* 13 */ {"Pocket98 small set", kPocket98, {5}, 416, u"34,52", 34, 0, 406, 0, "12x24/24x24 k0 8x16/16x16 k1"},
        /* 14 */ {"Pocket98 standard after small", kPocket98, {5, 0}, 576, u"48,57,64", 48, 0, 406, 0,
                  pocket98Standard},
        /* 15 */ {"Pocket98 narrow 80 mm", kPocket98, {2}, 546, u"42,54,60", 42, 0, 406, 0,
                  "13x24/26x24 k0 10x24/20x24 k1 9x17/20x24 k2"},
        /* 16 */ {"Pocket98 58 mm standard", kPocket98, {3}, 432, u"36,43,48", 36, 0, 406, 0, pocket98Standard},
        /* 17 */ {"multi-font 58 mm narrow", kMultiFont, {3}, 420, u"32,42,46", 42, 1, 203, 1, pocket3Narrow},
        /* 18 */ {"multi-font wide after narrow", kMultiFont, {1, 0}, 576, u"48,57,64", 48, 0, 406, 0, threeCells},
        /* 19 */ {"Pocket2MultiFont narrow 58 mm", kPocket2MultiFont, {3}, 360, u"36,40", 36, 0, 180, 1,
                  "10x24/24x24 k0 9x17/24x24 k1"},
        /* 20 */ {"Pocket2MultiFont wide after narrow", kPocket2MultiFont, {3, 2}, 360, u"30,40", 30, 0, 360, 0,
                  pocket2Wide},
        /* 21 */ {"Pocket98MultiFont small set", kPocket98MultiFont, {5}, 416, u"34,52", 34, 0, 406, 0,
                  "12x24/24x24 k0 8x16/16x16 k1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Station& st = init(r.make);
        // ASSERT ends the whole test here, since the checks below mean nothing if a record was
        // refused.
        for (LONG record : r.records) ASSERT_EQ(setRaw(st, LineWidthMax, record), OPOS_SUCCESS) << record;
        EXPECT_EQ(raw(st, LineWidth), r.lineWidth);
        EXPECT_EQ(raw(st, LineWidthMax), r.lineWidth);
        EXPECT_EQ(raw(st, PageAreaX), r.lineWidth);
        EXPECT_EQ(text(st, RecLineCharsList), r.list);
        EXPECT_EQ(raw(st, LineChars), r.lineChars);
        EXPECT_EQ(raw(st, FontIndex), r.fontIndex);
        EXPECT_EQ(raw(st, BasePitchY), r.basePitchY);
        EXPECT_EQ(narrowSet(), r.narrow);
        EXPECT_EQ(cells(st), r.fonts);
        // Worked out from the width again for each record: 480 dots give 459 / 30 + 1 = 16 lines
        // and 360 dots give 339 / 30 + 1 = 12, with the division rounded down.
        EXPECT_EQ(raw(st, SidewaysMaxLines), (r.lineWidth - 21) / 30 + 1);
    }
}

// The narrow set is installed once: a changed metric stays while narrow records follow; a font the
// application chose is found again by its number in the other set.
TEST_F(PocketStationTest, NarrowSetOnceAndTheFontKeptByNumber)
{
    // With this option set, a change of record keeps the chosen font instead of going back to the
    // first; it must be in the registry before the station is initialised.
    regNumber(u"OptionDefaultRecLineChars", 1);
    Station& st = init(kPocket3);
    ASSERT_EQ(setApp(LineChars, 46), OPOS_SUCCESS);   // the 9 x 17 cell
    ASSERT_EQ(setRaw(st, LineWidthMax, 3), OPOS_SUCCESS);
    // The chosen 9 x 17 cell has index 2 but number 1. The search by number stops at the 10 x 24
    // cell, so the index changes and the line holds 420 / 10 = 42 characters.
    EXPECT_EQ(raw(st, FontIndex), 1);   // the first cell numbered 1 of the narrow set
    EXPECT_EQ(raw(st, LineChars), 42);
    // Changes the cell in use to a width that neither set contains, which makes it visible whether
    // the set gets installed again.
    ASSERT_EQ(setRaw(st, FontCellWidth, 14), OPOS_SUCCESS);
    ASSERT_EQ(setRaw(st, LineWidthMax, 1), OPOS_SUCCESS);
    EXPECT_EQ(cells(st), "13x24/26x24 k0 14x24/24x24 k1 9x17/24x24 k1");
    // The count is the second entry of the record's list, 42,54,60, and not a division by the
    // changed width, which would give 546 / 14 = 39.
    EXPECT_EQ(raw(st, LineChars), 54);
    ASSERT_EQ(setRaw(st, LineWidthMax, 2), OPOS_SUCCESS);
    // Going back to a wide record restores the table's cells, so the width of 14 is gone as well.
    EXPECT_EQ(cells(st), "12x24/24x24 k0 10x24/24x24 k1 9x17/24x24 k1");
    EXPECT_EQ(raw(st, LineChars), 42);
    EXPECT_EQ(raw(st, LineHeight), 24);
    // 2400 / 10 = 240, so the sideways count has followed the font in use.
    EXPECT_EQ(raw(st, SidewaysMaxChars), 240);
}

// Pocket2 takes its narrow set from the record selected, whatever "OptionPaperIndex" says; the
// option is read at initialisation. "OptionDefaultRecLineChars" keeps the font index.
TEST_F(PocketStationTest, RegistryValuesOfTheCompactStations)
{
    struct Row {
        LONG paperIndex;   // -1: not in the registry
        LONG defaultLineChars;
        LONG record;
        LONG narrow, lineChars, lineHeight;
    };
    // Rows 0 and 1 differ only in the paper index and expect the same, and row 2 has index 1 but
    // stays wide on record 0. Row 4 is the one with the line-character option: it keeps the 9 x 17
    // font, 360 / 9 = 40 characters at height 17, where the others return to the first cell.
    const Row rows[] = {
        /* 0 */ {1, 0, 1, 1, 48, 24},
        /* 1 */ {0, 0, 1, 1, 48, 24},
        /* 2 */ {1, 0, 0, 0, 42, 24},
        /* 3 */ {-1, 0, 3, 1, 36, 24},
        /* 4 */ {-1, 1, 2, 0, 40, 17},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.paperIndex << " " << r.defaultLineChars << " " << r.record);
        // Gives each row a new key; otherwise the rows with -1 would still find the index written
        // by the row before.
        freshKey();
        if (r.paperIndex >= 0) regNumber(u"OptionPaperIndex", static_cast<DWORD>(r.paperIndex));
        if (r.defaultLineChars) regNumber(u"OptionDefaultRecLineChars", 1);
        auto& st = init<CPtrPocket2StReceiptProperty>();
        EXPECT_EQ(st.PaperIndexOption(), r.paperIndex);
        EXPECT_EQ(st.DeviceKeyName(), kStationDevice);
        // 512 / 9 = 56 picks the second cell, so that a return to the first font after the record
        // change can be told from a font that never changed.
        ASSERT_EQ(setApp(LineChars, 56), OPOS_SUCCESS);   // the 9 x 17 cell
        ASSERT_EQ(setRaw(st, LineWidthMax, r.record), OPOS_SUCCESS);
        EXPECT_EQ(narrowSet(), r.narrow);
        EXPECT_EQ(raw(st, LineChars), r.lineChars);
        EXPECT_EQ(raw(st, LineHeight), r.lineHeight);   // the height of the font in use
    }
}

// The "Rec" overrides still come under "Custom" in the classes that read the device key first.
TEST_F(PocketStationTest, OverridesUnderCustom)
{
    // Each class runs with the switch off and on. With 0 the override must be ignored although it
    // is in the registry, leaving the table's 2400.
    for (const Make& m : {kPocket2, kPocket3, kPocket98, kMultiFont, kPocket2MultiFont, kPocket98MultiFont}) {
        for (DWORD custom : {0u, 1u}) {
            SCOPED_TRACE(custom);
            freshKey();
            regNumber(u"Custom", custom);
            regNumber(u"RecPageMax", 1200);
            Station& st = init(m);
            EXPECT_EQ(raw(st, PageMax), custom ? 1200 : 2400);
        }
    }
}

// The multi-font edition keeps the record and the font-set operations of its single-font twin.
TEST_F(PocketStationTest, Pocket98FontSetsAndItsRecord)
{
    for (const Make& m : {kPocket98, kPocket98MultiFont}) {
        // A cast to a reference throws if the class does not match, so this line also proves that
        // the multi-font edition derives from the single-font one.
        auto& st = dynamic_cast<CPtrPocket98MltStReceiptProperty&>(init(m));
        LONG record = -1;
        // The result 1 says that the id was answered, and the record itself comes back through the
        // pointer, unlike the narrow-set flag, which is the result.
        EXPECT_EQ(st.GetPropertyNumber(posprinter2::pocket::SelectedPaperRecord, &record, 1, 1), 1);
        EXPECT_EQ(record, 0);
        // The last of the seven records, counted from 0.
        EXPECT_EQ(text(st, PaperText + 6), u"58.0[mm] : 420[dot] : 32,42,46");

        // The 9 x 17 cell (font index 2) and then the two-cell set: the index falls back to 0 when the
        // line height is taken again.
        ASSERT_EQ(setApp(LineChars, 64), OPOS_SUCCESS);
        // 576 / 9 = 64 selected the 9 x 17 cell, and the line height follows the font.
        EXPECT_EQ(raw(st, LineHeight), 17);
        ASSERT_EQ(setRaw(st, LineWidthMax, 5), OPOS_SUCCESS);
        // The small set has just indexes 0 and 1, so index 2 cannot stay. The values below belong
        // to its first cell: 416 / 12 = 34 characters and 2400 / 12 = 200 sideways.
        EXPECT_EQ(raw(st, FontIndex), 0);
        EXPECT_EQ(raw(st, LineHeight), 24);
        EXPECT_EQ(raw(st, LineChars), 34);
        EXPECT_EQ(raw(st, SidewaysMaxChars), 200);
        EXPECT_EQ(st.GetPropertyNumber(posprinter2::pocket::SelectedPaperRecord, &record, 1, 1), 1);
        EXPECT_EQ(record, 5);
        EXPECT_EQ(narrowSet(), 0);

        // The width-only operations answer the width; the standard set leaves it.
        EXPECT_EQ(st.UseWidth432Fonts(), 432);
        // The width and the fonts now differ from record 5, which was the last one selected.
        EXPECT_EQ(raw(st, LineWidth), 432);
        EXPECT_EQ(cells(st), "12x24/24x24 k0 10x24/20x24 k1 9x17/20x24 k2");
        EXPECT_EQ(st.UseStandardFontSet(), OPOS_SUCCESS);
        EXPECT_EQ(raw(st, LineWidth), 432);
        // The record in use is applied again.
        ASSERT_EQ(setRaw(st, LineWidthMax, 5), OPOS_SUCCESS);
        // Selecting the same record again must not be skipped as no change: it brings back both
        // the 416 dots and the two-cell set.
        EXPECT_EQ(raw(st, LineWidth), 416);
        EXPECT_EQ(st.FontCount(), 2u);
    }
}

TEST_F(PocketStationTest, HeadToCutterFromAnyCaller)
{
    // Every station of this test goes through the same write, because the distance is to be
    // settable on all of them, whatever their own table says.
    const Make all[] = {kPocket2, kPocket1, kMode42C, kMode42CAnk, kMode42CMlt, kPocket3, kPocket98, kMultiFont,
                        kq64III, kJ64, kPocket2MultiFont, kPocket98MultiFont};
    for (size_t i = 0; i < std::size(all); ++i) {
        SCOPED_TRACE(i);
        Station& st = init(all[i]);
        // Starts at -1 so that the 0 expected below can only have been written by the call.
        LONG ext = -1;
        EXPECT_EQ(st.SetPropertyNumber(HeadToCutter, 200, &ext, 0, 1), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(raw(st, HeadToCutter), 200);
        EXPECT_EQ(raw(st, RecLinesToPaperCut), 7);   // 200 / 30 rounded up
    }
}

TEST_F(PocketStationTest, RecordsOutsideTheTableAreRefused)
{
    struct Row {
        const char* name;
        Make make;
        // Also the number of records the station has, since they are counted from 0 without gaps.
        LONG firstEmpty;
    };
    const Row rows[] = {{"Pocket2", kPocket2, 4}, {"Pocket1", kPocket1, 2}, {"42-column", kMode42C, 2},
                        {"Pocket3", kPocket3, 4}, {"Pocket98", kPocket98, 7}, {"multi-font", kMultiFont, 4},
                        {"Pocket2MultiFont", kPocket2MultiFont, 4}, {"Pocket98MultiFont", kPocket98MultiFont, 7}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Station& st = init(r.make);
        // Taken before the refused writes, to show that a refusal leaves the width as it was.
        const LONG width = raw(st, LineWidth);
        // Just past the last record, far past it, and negative. The braces give every element the
        // type LONG, which the list needs to deduce a single type.
        for (LONG index : {r.firstEmpty, LONG{10}, LONG{-1}}) {
            EXPECT_EQ(setRaw(st, LineWidthMax, index), OPOS_E_ILLEGAL) << index;
            EXPECT_EQ(raw(st, LineWidth), width);
            EXPECT_EQ(narrowSet(), 0);
        }
        EXPECT_EQ(text(st, PaperText + r.firstEmpty), u"");
    }
}

// The double-byte cells by code page, after the records and code pages given in turn: each class's
// rule, the narrow set and Pocket98's font set by the record selected (whatever "OptionPaperIndex"
// says), a font-set change bringing its own cells, and code pages other than 932, 936, 949 and 950
// changing nothing.
TEST_F(PocketStationTest, DoubleByteCellsByCodePage)
{
    // Steps run in the order given, because a record and a code page do not commute: row 4 sets
    // 932 first, and the narrow set selected afterwards replaces those cells with its own.
    struct Step {
        char what;   // 'r' a paper record, 'c' a code page
        LONG value;
    };
    const char* wideFonts = "12x24/24x24 k0 10x24/24x24 k1 9x17/24x24 k1";
    const char* narrowFonts = "13x24/26x24 k0 10x24/24x24 k1 9x17/24x24 k1";
    struct Row {
        const char* name;
        Make make;
        LONG paperIndex;   // -1: not in the registry
        std::vector<Step> steps;
        const char* fonts;
    };
    // In these rows the first cell keeps its double-byte size except in Pocket2MultiFont's narrow
    // set, where 932 gives 20 dots and 936 gives 24 to both cells. For the other cells of the
    // three-cell sets 949 gives 16x16 and 932 gives 20x24, while 936 and 950 give the full width,
    // 24 on a wide record and 26 on a narrow one. The small set of row 11 stays as it is under
    // 932. Several rows set a paper index that contradicts the record, and the record decides.
    const Row rows[] = {
        /* 0 */ {
            "multi-font 949", kMultiFont, -1, {{'c', 949}}, "12x24/24x24 k0 10x24/16x16 k1 9x17/16x16 k1"},
        /* 1 */
        {"multi-font narrow 932",
         kMultiFont,
         -1,
         {{'c', 949}, {'r', 1}, {'c', 932}},
         "13x24/26x24 k0 10x24/20x24 k1 9x17/20x24 k1"},
        /* 2 */
        {"multi-font narrow 936",
         kMultiFont,
         -1,
         {{'r', 3}, {'c', 936}},
         "13x24/26x24 k0 10x24/26x24 k1 9x17/26x24 k1"},
        /* 3 */
        {"multi-font wide after narrow 950", kMultiFont, 1, {{'r', 1}, {'r', 2}, {'c', 950}}, wideFonts},
        /* 4 */ {"multi-font set after the code page", kMultiFont, -1, {{'c', 932}, {'r', 1}}, narrowFonts},
        /* 5 */ {"multi-font 1252", kMultiFont, -1, {{'r', 1}, {'c', 1252}}, narrowFonts},
        /* 6 */ {"q64III 932", kq64III, -1, {{'c', 932}}, "12x24/24x24 k0 10x24/20x24 k1 9x17/20x24 k1"},
        /* 7 */
        {"J64 narrow 949", kJ64, -1, {{'r', 3}, {'c', 949}}, "13x24/26x24 k0 10x24/16x16 k1 9x17/16x16 k1"},
        /* 8 */
        {"Pocket2MultiFont narrow 932",
         kPocket2MultiFont,
         3,
         {{'r', 3}, {'c', 932}},
         "10x24/20x24 k0 9x17/20x24 k1"},
        /* 9 */
        {"Pocket2MultiFont narrow 936",
         kPocket2MultiFont,
         3,
         {{'r', 3}, {'c', 932}, {'c', 936}},
         "10x24/24x24 k0 9x17/24x24 k1"},
        /* 10 */
        {"Pocket2MultiFont wide record, narrow option",
         kPocket2MultiFont,
         3,
         {{'r', 0}, {'c', 932}},
         "12x24/24x24 k0 9x17/24x24 k1"},
        /* 11 */
        {"Pocket98MultiFont small 932",
         kPocket98MultiFont,
         5,
         {{'r', 5}, {'c', 932}},
         "12x24/24x24 k0 8x16/16x16 k1"},
        /* 12 */
        {"Pocket98MultiFont narrow record, small option",
         kPocket98MultiFont,
         5,
         {{'r', 2}, {'c', 932}},
         "13x24/26x24 k0 10x24/20x24 k1 9x17/20x24 k2"},
        /* 13 */
        {"Pocket98MultiFont narrow 950",
         kPocket98MultiFont,
         -1,
         {{'r', 6}, {'c', 950}},
         "13x24/26x24 k0 10x24/26x24 k1 9x17/26x24 k2"},
        /* 14 */
        {"Pocket98MultiFont standard 949",
         kPocket98MultiFont,
         2,
         {{'c', 949}},
         "12x24/24x24 k0 10x24/16x16 k1 9x17/16x16 k2"},
        /* 15 */
        {"Pocket98MultiFont 1252",
         kPocket98MultiFont,
         -1,
         {{'c', 1252}},
         "12x24/24x24 k0 10x24/20x24 k1 9x17/20x24 k2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshKey();
        if (r.paperIndex >= 0) regNumber(u"OptionPaperIndex", static_cast<DWORD>(r.paperIndex));
        Station& st = init(r.make);
        for (const Step& step : r.steps) {
            // A record goes through the raw write and a refusal ends the test, since the code
            // pages after it would act on the wrong set.
            if (step.what == 'r') {
                ASSERT_EQ(setRaw(st, LineWidthMax, step.value), OPOS_SUCCESS) << step.value;
                continue;
            }
            // An application's write as well as the service's: 0 with extended 0.
            LONG ext = -1;
            // The code page is written under the id of the cell width. Success is expected for
            // 1252 too, though it changes nothing, so the result does not tell whether the cells
            // were altered.
            EXPECT_EQ(st.SetPropertyNumber(stid::FontCellWidth, step.value, &ext, 0, 1), OPOS_SUCCESS)
                << step.value;
            EXPECT_EQ(ext, 0);
        }
        EXPECT_EQ(cells(st), r.fonts);
    }
}

// The paper index of the registry is read at initialisation, before the overrides, and kept when
// it is missing; 0x11000 answers the narrow set of the record selected.
TEST_F(PocketStationTest, MultiFontPaperIndexOption)
{
    // -1 stands for a missing value and must be reported back as -1, which keeps it apart from a
    // stored 0.
    for (LONG option : {-1, 0, 3}) {
        SCOPED_TRACE(option);
        freshKey();
        if (option >= 0) regNumber(u"OptionPaperIndex", static_cast<DWORD>(option));
        auto& st = init<CPtrPocketMultiFontStReceiptProperty>();
        EXPECT_EQ(st.PaperIndexOption(), option);
        EXPECT_EQ(st.DeviceKeyName(), kStationDevice);
        // Holds even with option 3, the index of a narrow record: the option is only remembered
        // and selects nothing by itself.
        EXPECT_EQ(narrowSet(), 0);
        ASSERT_EQ(setRaw(st, LineWidthMax, 1), OPOS_SUCCESS);
        EXPECT_EQ(narrowSet(), 1);
        // Replaces the station, so st is no longer valid from here on, and narrowSet() below asks
        // the Pocket98 edition.
        auto& p98 = init<CPtrPocket98MultiFontStReceiptProperty>();
        EXPECT_EQ(p98.PaperIndexOption(), option);
        ASSERT_EQ(setRaw(p98, LineWidthMax, 2), OPOS_SUCCESS);
        // Record 2 is a narrow one here as well, yet this edition answers 0, as its single-font
        // twin does.
        EXPECT_EQ(narrowSet(), 0);
    }
}

}   // namespace
