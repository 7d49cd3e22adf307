// The station store: application sets and their checks, MapMode conversion, paper selection,
// paper and print-area texts, and the derived values. Each case starts from the compact 203 dpi
// receipt table (576 dots, "48,64", 12 x 24 and 9 x 17 cells) and changes what it needs.
#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/tests/CompactReceipt.h"
#include "printerkit/station/tests/StationFixture.h"

#include <functional>
#include <memory>

using namespace printerkit;
using namespace printerkit::testing;
using namespace plat::opos;

namespace {

using Prepare = std::function<void(CPtrStCommonProperty&)>;

// Builds an initialised receipt. prepare runs after Initialise, so its sets land on the filled
// table. An empty function is false and is skipped.
std::unique_ptr<CPtrStCommonProperty> receipt(const Prepare& prepare = {})
{
    auto st = std::make_unique<printerkit::testing::CompactReceipt>(0);
    st->Initialise(kStationDevice);
    if (prepare) prepare(*st);
    return st;
}

// One application set and its outcome. prepare adjusts the fresh station, the set runs with raw 0
// in mapMode and must give rc and ext, then readId is read back. A readId of 0 makes the loop
// check LineSpacing in dots against 23 instead, as row 13 does.
struct SetRow {
    Prepare prepare;
    LONG id, value, mapMode;
    LONG rc, ext;
    LONG readId, readMapMode, readBack;   // read with raw 0 in readMapMode
    const char* source;
};

// 3 is the table's own value of FunctionFlags; bit 0x4 is added to it and permits half line
// heights.
void halfHeights(CPtrStCommonProperty& st) { setRaw(st, stid::FunctionFlags, 3 | 0x4); }
// 127 equals the table's LfMax, which leaves no range to choose from, so sets of the spacing
// succeed without effect.
void spacingFixed(CPtrStCommonProperty& st) { setRaw(st, stid::LfMin, 127); }
// A minimum of 0 replaces the table's -1, under which a spacing is raised to LineHeight; small
// results such as 23 dots can then be seen.
void spacingFromZero(CPtrStCommonProperty& st) { setRaw(st, stid::LfMin, 0); }
void noSpacingResolution(CPtrStCommonProperty& st) { setRaw(st, stid::LfDpi, 0); }

TEST_F(StationTest, ApplicationSets)
{
    // Map mode 4 counts in 0.01 mm. Sets round down and reads round up: 300 * 203 / 2540 = 23.98
    // is stored as 23, and 23 * 2540 / 203 = 287.8 reads back as 288. With LfMin -1 those 23 dots
    // are raised to the line height, 24. For the character count the smallest list entry that is
    // not below the request wins, and its position becomes FontIndex: 49 takes 64 and index 1. For
    // heights, 18 is the last value that still halves a 24-dot cell.
    const SetRow rows[] = {
        /* 0 */ {{}, 8016, 40, 1, 0, 0, 8016, 1, 48, "40 on \"48,64\" gives 48"},
        /* 1 */ {{}, 8016, 49, 1, 0, 0, stid::FontIndex, 1, 1, "49 gives 64 with the second cell"},
        /* 2 */ {{}, 8016, 49, 1, 0, 0, 8016, 1, 64, "49 gives 64"},
        /* 3 */
        {{}, 8016, 65, 1, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8016, 1, 48, "above every entry"},
        /* 4 */ {{}, 8016, 0, 1, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8016, 1, 48, "0"},
        /* 5 */ {halfHeights, 8017, 18, 1, 0, 0, 8017, 1, 12, "18 dots halve a 24-dot cell"},
        /* 6 */ {halfHeights, 8017, 18, 1, 0, 0, stid::HalfLineHeight, 1, 1, "HalfLineHeight 1"},
        /* 7 */ {halfHeights, 8017, 19, 1, 0, 0, 8017, 1, 24, "19 dots keep the cell height"},
        /* 8 */ {{}, 8017, 12, 1, 0, 0, 8017, 1, 24, "without bit 0x4 nothing changes"},
        /* 9 */ {{}, 8018, 10, 1, 0, 0, 8018, 1, 24, "raised to LineHeight (LfMin -1)"},
        /*10 */ {{}, 8018, 30, 1, 0, 0, 8018, 1, 30, "30 stays"},
        /*11 */ {{}, 8018, 500, 1, 0, 0, 8018, 1, 127, "lowered to LfMax"},
        /*12 */ {spacingFixed, 8018, 60, 1, 0, 0, 8018, 1, 30, "LfMin = LfMax changes nothing"},
        /*13 */ {spacingFromZero, 8018, 300, 4, 0, 0, 0x0, 0, 0, "3 mm"},
        /*14 */ {spacingFromZero, 8018, 300, 4, 0, 0, 8018, 4, 288, "23 dots read back as 288"},
        /*15 */ {{}, 8018, 300, 4, 0, 0, 8018, 1, 24, "with LfMin -1 the same set gives 24"},
        /*16 */ {noSpacingResolution, 8018, 40, 1, 0, 0, 8018, 1, 40, "LfDpi 0 counts as a step of 1"},
        /*17 */
        {{}, 8041, 2, 1, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 8041, 1, 1, "a colour not in CapColor"},
        /*18 */
        {{}, 8041, 3, 1, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8041, 1, 1, "not an OPOS colour"},
        /*19 */
        {{}, 8048, 5, 1, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8048, 1, 1, "direction 1 to 4"},
        /*20 */
        {{}, 8047, -1, 1, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8047, 1, 0, "negative position"},
        /*21 */ {{}, 8047, 254, 4, 0, 0, 8047, 1, 20, "2.54 mm at 203 dpi"},
        /*22 */ {{}, 8020, 500, 1, OPOS_E_ILLEGAL, 0, 8020, 1, 576, "LineWidth is read-only"},
        /*23 */
        {{}, stid::DpiX, 100, 1, OPOS_E_ILLEGAL, 0, stid::DpiX, 1, 203, "maker values are the service's"},
        /*24 */ {{}, 8015, 5, 1, 0, 0, 8015, 1, 1, "LetterQuality as 0 or 1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SetRow& r = rows[i];
        // A new station per row, since a set can change further values, such as the current font.
        auto st = receipt(r.prepare);
        // Starting from -1 shows that a successful set writes 0 into ext.
        LONG ext = -1;
        EXPECT_EQ(st->SetPropertyNumber(r.id, r.value, &ext, 0, r.mapMode), r.rc)
            << "row " << i << ": " << r.source;
        EXPECT_EQ(ext, r.ext) << "row " << i << ": " << r.source;
        if (r.readId == 0) {
            EXPECT_EQ(raw(*st, stid::LineSpacing), 23) << "row " << i << ": " << r.source;
            continue;
        }
        LONG v = -1;
        st->GetPropertyNumber(r.readId, &v, 0, r.readMapMode);
        // Ids from DpiX upwards are the service's own and read as 0 for the application, so they
        // are read again with raw 1, which replaces v.
        if (r.readId >= stid::DpiX) st->GetPropertyNumber(r.readId, &v, 1, 1);
        EXPECT_EQ(v, r.readBack) << "row " << i << ": " << r.source;
    }
}

// A station no table fills is not present: every application set is refused with 100002.
TEST_F(StationTest, AbsentStation)
{
    CPtrStCommonProperty journal(2);
    journal.Initialise(kStationDevice);
    // Even a station without a table has one cell, so there is a current font to read.
    EXPECT_EQ(journal.FontCount(), 1u);
    EXPECT_EQ(raw(journal, stid::CapPresent), 0);
    // The value is 1 for several different ids, so the refusal comes from the absent station and
    // not from a check of one property.
    for (LONG id : {8007, 8008, 8009, 8010, 8039}) {
        LONG ext = 0;
        EXPECT_EQ(journal.SetPropertyNumber(id, 1, &ext, 0, 1), OPOS_E_ILLEGAL) << id;
        EXPECT_EQ(ext, OPOS_EX_NO_STATION) << id;
    }
    journal.Initialise(kStationDevice);
    EXPECT_EQ(journal.FontCount(), 1u) << "a second initialisation gives the same cell";
}

TEST_F(StationTest, PaperSelection)
{
    auto st = receipt();
    // An internal set of LineWidthMax takes the number of a paper record, not a width. Record 1 is
    // the 420-dot paper, so the id reads back 420 and not 1, and line width, page area and
    // character list follow: 420 / 12 = 35, 420 / 9 = 46.
    EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(*st, stid::LineWidth), 420);
    EXPECT_EQ(raw(*st, stid::LineWidthMax), 420);
    EXPECT_EQ(raw(*st, stid::PageAreaX), 420);
    EXPECT_EQ(text(*st, stid::RecLineCharsList), u"35,46");
    EXPECT_EQ(raw(*st, stid::LineChars), 35);
    EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 1), OPOS_SUCCESS) << "the paper in use";
    EXPECT_EQ(raw(*st, stid::LineWidth), 420);
    // A refused paper reaches the service's own callers; nothing changes.
    EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 5), OPOS_E_ILLEGAL) << "an empty record";
    EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 10), OPOS_E_ILLEGAL) << "no such record";
    EXPECT_EQ(setRaw(*st, stid::LineWidthMax, -1), OPOS_E_ILLEGAL);
    EXPECT_EQ(raw(*st, stid::LineWidth), 420);
    EXPECT_EQ(text(*st, stid::RecLineCharsList), u"35,46");

    // A print area wider than the new paper is narrowed with it.
    auto wide = receipt([](CPtrStCommonProperty& s) { setRaw(s, stid::PrintAreaWidth, 576); });
    setRaw(*wide, stid::LineWidthMax, 1);
    EXPECT_EQ(raw(*wide, stid::PrintAreaWidth), 420);
}

TEST_F(StationTest, Texts)
{
    auto st = receipt();
    // The paper ids run on from record 0, one per record. In row 5 the dots turn into 0.01 mm: 576
    // * 2540 / 203 = 7207.1 becomes 7208, and 1662 * 2540 / 203 = 20795.5 becomes 20796. Rounding
    // up keeps the page edge from being lost when a caller sends these numbers back and they are
    // rounded down.
    const struct {
        LONG id, mapMode;
        const char16_t* want;
        const char* source;
    } rows[] = {
        /* 0 */ {0x200001, 1, u"57.5[mm] : 420[dot] : 35,46", "a paper record's text"},
        /* 1 */ {stid::PaperText, 1, u"79.5[mm] : 576[dot] : 48,64", "record 0"},
        /* 2 */ {0x200002, 1, u"", "an empty record"},
        /* 3 */ {0x200009, 1, u"", "the last record"},
        /* 4 */ {1008011, 1, u"576,1662", "the page area in dots"},
        /* 5 */ {1008011, 4, u"7208,20796", "in 0.01 mm, rounded up"},
        /* 6 */ {1008012, 1, u"0,0,0,0", "no print area yet"},
        /* 7 */ {1008009, 1, u"0,R90,L90,180", "the rotation tokens"},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(text(*st, rows[i].id, rows[i].mapMode), rows[i].want)
            << "row " << i << ": " << rows[i].source;
}

TEST_F(StationTest, PageModePrintArea)
{
    // An area is four unsigned fields, x, y, width and height, and must lie within the 576 x 1662
    // page. Row 6 holds 2 to the power of 32, which would wrap to 0 in 32 bits and then pass as a
    // valid position.
    const struct {
        const char16_t* area;
        LONG rc;
        const char* source;
    } rows[] = {
        /* 0 */ {u" 0, 0 ,576 , 1662", OPOS_SUCCESS, "blanks around fields are trimmed"},
        /* 1 */ {u"0,0,577,1662", OPOS_E_ILLEGAL, "wider than the page area"},
        /* 2 */ {u"0,0,576", OPOS_E_ILLEGAL, "three fields"},
        /* 3 */ {u"0,0,576,1662,1", OPOS_E_ILLEGAL, "five fields"},
        /* 4 */ {u"0,-1,576,1662", OPOS_E_ILLEGAL, "a minus sign"},
        /* 5 */ {u"0,,576,1662", OPOS_E_ILLEGAL, "an empty field"},
        /* 6 */ {u"4294967296,0,1,1", OPOS_E_ILLEGAL, "a field beyond 32 bits is refused, not wrapped"},
        /* 7 */ {u"0,0,2147483647,1", OPOS_E_ILLEGAL, "the sum is taken without overflow"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto st = receipt();
        LONG ext = -1;
        EXPECT_EQ(st->SetPropertyString(1008012, rows[i].area, &ext, 0, 1), rows[i].rc)
            << "row " << i << ": " << rows[i].source;
        EXPECT_EQ(ext, rows[i].rc == OPOS_SUCCESS ? 0 : OPOS_EX_OUT_OF_RANGE) << "row " << i;
        // An accepted text is stored without its blanks. A refused one leaves the old area whole,
        // with no field taken over.
        EXPECT_EQ(text(*st, 1008012), rows[i].rc == OPOS_SUCCESS ? u"0,0,576,1662" : u"0,0,0,0")
            << "row " << i;
    }
}

TEST_F(StationTest, InternalIdsAndSingleValues)
{
    auto st = receipt();
    LONG v = -1;
    // The read reports success and gives 0, so the return code does not tell the application that
    // the id is not its own.
    EXPECT_EQ(st->GetPropertyNumber(stid::DpiX, &v, 0, 1), 0) << "a maker id read with raw 0";
    EXPECT_EQ(v, 0);
    EXPECT_EQ(st->GetPropertyNumber(0x40036, &v, 1, 1), 0) << "past the maker values";
    EXPECT_EQ(setRaw(*st, 0x40036, 1), OPOS_E_ILLEGAL);
    // The receipt accepts this set but stores nothing; a caller cannot rely on the return code
    // here. The slip below keeps the value, even before Initialise.
    EXPECT_EQ(setRaw(*st, stid::SlipRotateFont, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(*st, stid::SlipRotateFont), 0) << "66558 is the slip's only";
    CPtrStCommonProperty slip(1);
    setRaw(slip, stid::SlipRotateFont, 1);
    EXPECT_EQ(raw(slip, stid::SlipRotateFont), 1);
    EXPECT_EQ(raw(*st, stid::StrikeMax), 1);
    // Storing a LineCharsList leaves LineChars alone.
    LONG ext = 0;
    // The list is stored as it is. LineChars stays 48 although 48 is not in "10,20".
    EXPECT_EQ(st->SetPropertyString(1008003, u"10,20", &ext, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(*st, stid::LineChars), 48);
    EXPECT_EQ(st->SetPropertyString(1008003, u"10,20", &ext, 0, 1), OPOS_E_ILLEGAL)
        << "not the application's";
}

TEST_F(StationTest, SlipMaxLinesOfValidationPaper)
{
    // When the spacing is at least the line height, the length is divided by the spacing. When it
    // is smaller, the last line still needs its full height: (100 - 24) / 20 = 3, plus 1 makes 4.
    // A spacing of 0 gives -1 in place of a division.
    const struct {
        LONG spacing, want;
        const char* source;
    } rows[] = {
        /* 0 */ {30, 3, "100 / 30 = 3, remainder 10 < 24"},
        /* 1 */ {20, 4, "below LineHeight, (100 - 24) / 20 + 1"},
        /* 2 */ {25, 4, "remainder 0 is below LineHeight: 100 / 25"},
        /* 3 */ {0, -1, "no spacing"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto st = receipt();
        setRaw(*st, stid::Paper, 0x40);
        setRaw(*st, stid::ValidationPrintLen, 100);
        setRaw(*st, stid::LineHeight, 24);
        // An internal set stores the spacing as given, without raising it to the line height;
        // otherwise the row with 0 could not reach the method.
        setRaw(*st, stid::LineSpacing, rows[i].spacing);
        EXPECT_EQ(st->UpdateSlpMaxLines(), rows[i].want) << "row " << i << ": " << rows[i].source;
        EXPECT_EQ(raw(*st, stid::SlpMaxLines), rows[i].want) << "row " << i;
    }
}

// Cells without width (an override of 0) count no characters and no sideways characters.
TEST_F(StationTest, CellsWithoutWidthDivideNothing)
{
    auto st = receipt();
    // 0 unpacks to 0 for both cells, so each count below would divide by zero if the width were
    // not tested first.
    st->SetAllFontsMetric(stid::FontCellWidth, 0);
    EXPECT_EQ(st->MakeLineCharsList(), u"0,0");
    // With no width to divide by, the method keeps the earlier 1662 / 12 = 138.
    st->UpdateSidewaysMaxChars();
    EXPECT_EQ(raw(*st, stid::SidewaysMaxChars), 138) << "kept";
    EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 1), OPOS_SUCCESS);
    // The rebuild counts from the cells again, so the result is "0,0" and not the "35,46" of the
    // chosen paper.
    st->RebuildFontList();
    EXPECT_EQ(text(*st, stid::RecLineCharsList), u"0,0");
}

}   // namespace
