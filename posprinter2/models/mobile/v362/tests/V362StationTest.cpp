// The label family's receipt station: its table and derived values, the paper records with the
// font set of "OptionPaperIndex" (not of the record), the font index by the paper index, the
// double-byte cells of a code page, the head-to-cutter write and the refused records.
#include "posprinter2/models/mobile/v362/CPtrV362StReceiptProperty.h"
#include "posprinter2/models/mobile/v362/tests/V362Fixture.h"
#include "printerkit/station/StationIds.h"

#include <memory>

namespace {

using namespace v362test;
using namespace plat::opos;
using mobiletest::fontText;
using mobiletest::read;
using mobiletest::text;
namespace stid = printerkit::stid;
using posprinter2::CPtrV362StReceiptProperty;

constexpr LONG kDots = 1;

class V362StationTest : public V362RegistryTest {
protected:
    // Builds and initialises a fresh station in place of the one before. A reference from an
    // earlier call dangles after the next call. Registry values meant for a station are written
    // before it is made.
    CPtrV362StReceiptProperty& make()
    {
        m_station = std::make_unique<CPtrV362StReceiptProperty>();
        m_station->Initialise(kDevice);
        return *m_station;
    }
    // Picks a paper record: the value written to LineWidthMax is the index of the record, not a
    // width in dots.
    LONG selectPaper(LONG index)
    {
        LONG ext = -1;
        return m_station->SetPropertyNumber(stid::LineWidthMax, index, &ext, 1, kDots);
    }

    std::unique_ptr<CPtrV362StReceiptProperty> m_station;
};

TEST_F(V362StationTest, TableAndDerivedValues)
{
    auto& st = make();
    struct Row {
        LONG id, value;
    };
    // The derived rows agree with the table: 576 dots / 12 give 48 characters, 153 dots to the
    // cutter at 30 per line round up to 6 lines, 2400 / 12 gives 200 sideways characters, and 576
    // / 30 rounds down to 19 sideways lines. The marks at the left are the index of the first
    // entry on their line, as a failure prints it.
    const Row rows[] = {
        /* 0 */ {stid::LineChars, 48},           {stid::LineHeight, 24},       {stid::LineSpacing, 30},
        /* 3 */ {stid::RecLinesToPaperCut, 6},   {stid::SidewaysMaxChars, 200}, {stid::SidewaysMaxLines, 19},
        /* 6 */ {stid::LineWidth, 576},          {stid::CapRecPapercut, 1},    {stid::CapNearEndSensor, 0},
        /* 9 */ {stid::BasePitchY, 406},         {stid::Bitmap, 1658},         {stid::BmpDownloadY, 368},
        /*12 */ {stid::RasterBandY, 831},        {stid::GraphicsNVX, 8192},    {stid::GraphicsNVY, 2304},
        /*15 */ {stid::BmpSpeedDpiY, 67},        {stid::DBmpSpeedDpiY, 101},   {stid::Cutter, 50},
        /*18 */ {stid::HeadToCutter, 153},       {stid::Paper, 17},            {stid::PageMax, 2400},
        /*21 */ {stid::Barcode, 8183},           {stid::FontIndex, 0},         {stid::CapRecMarkFeed, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(read(st, rows[i].id), rows[i].value) << "row " << i;
    EXPECT_EQ(text(st, stid::RecLineCharsList), u"48,64");
    EXPECT_EQ(text(st, stid::LengthStepList).substr(0, 12), u"80,160,240,3");
    EXPECT_EQ(fontText(st, 0), "12x24#0/20x24#0");
    EXPECT_EQ(fontText(st, 1), "9x17#1/20x24#1");
    EXPECT_EQ(fontText(st, size_t(-1)), "12x24#0/20x24#0");
    // Record 3 has its text at PaperText + 3. Its list is 280 / 12 = 23 and 280 / 9 = 31, both
    // rounded down.
    EXPECT_EQ(text(st, stid::PaperText + 3), u"40.0[mm] : 280[dot] : 23,31");
}

// The font set follows the paper index of the registry; the record gives width and list.
TEST_F(V362StationTest, PaperRecordsWithTheFontSetOfThePaperIndex)
{
    struct Row {
        const char* why;
        LONG paperIndex;   // -1: no "OptionPaperIndex"
        bool defaultLineChars;
        LONG record;
        // lineChars is the entry of list at position fontIndex: in row 2, entry 1 of 35,46 is 46.
        LONG width, lineChars, fontIndex;
        const char16_t* list;
        const char* firstFont;
        const char* secondFont;
    };
    // The list belongs to the record even where the fonts do not match it. Row 0 keeps the 12-dot
    // font on 552 dots, which would give 46, yet expects 42 (552 / 13). Row 5 has the 13-dot font
    // on 420 dots, which would give 32, yet expects 35 (420 / 12). Computing the list from the
    // current font would break both rows.
    const Row rows[] = {
        /* 0 */ {"no paper index: the fonts of the table stay", -1, false, 1, 552, 42, 0, u"42,55", "12x24#0/20x24#0",
                 "9x17#1/20x24#1"},
        /* 1 */ {"paper index 1 on record 1: the 13-dot set", 1, false, 1, 552, 42, 0, u"42,55", "13x24#0/26x24#0",
                 "10x17#1/26x24#1"},
        /* 2 */ {"paper index 2: the second font", 2, false, 2, 420, 46, 1, u"35,46", "12x24#0/24x24#0",
                 "9x17#1/24x24#1"},
        /* 3 */ {"paper index 3 on record 3", 3, false, 3, 280, 31, 1, u"23,31", "12x24#0/24x24#0", "9x17#1/24x24#1"},
        /* 4 */ {"paper index 2 on record 0: set 2, the record's width (kept: the index, not the record)", 2, false,
                 0, 576, 64, 1, u"48,64", "12x24#0/24x24#0", "9x17#1/24x24#1"},
        /* 5 */ {"paper index 1 on record 2: the 13-dot set on 420 dots", 1, false, 2, 420, 35, 0, u"35,46",
                 "13x24#0/26x24#0", "10x17#1/26x24#1"},
        /* 6 */ {"OptionDefaultRecLineChars keeps the font index", 2, true, 2, 420, 35, 0, u"35,46", "12x24#0/24x24#0",
                 "9x17#1/24x24#1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << r.why);
        // Clears the options of the previous row, so that a row which writes no paper index really
        // runs without one.
        plat::resetRegistry();
        setText(u"Port", u"SIM");
        if (r.paperIndex >= 0) setDword(u"OptionPaperIndex", static_cast<DWORD>(r.paperIndex));
        if (r.defaultLineChars) setDword(u"OptionDefaultRecLineChars", 35);
        auto& st = make();
        EXPECT_EQ(st.PaperIndex(), r.paperIndex);
        // ASSERT, since after a refused record the reads below would say nothing about the row.
        ASSERT_EQ(selectPaper(r.record), OPOS_SUCCESS);
        EXPECT_EQ(read(st, stid::LineWidth), r.width);
        EXPECT_EQ(read(st, stid::LineWidthMax), r.width);
        EXPECT_EQ(read(st, stid::PageAreaX), r.width);
        EXPECT_EQ(read(st, stid::LineChars), r.lineChars);
        EXPECT_EQ(read(st, stid::FontIndex), r.fontIndex);
        EXPECT_EQ(text(st, stid::RecLineCharsList), r.list);
        EXPECT_EQ(fontText(st, 0), r.firstFont);
        EXPECT_EQ(fontText(st, 1), r.secondFont);
        EXPECT_EQ(fontText(st, size_t(-1)), r.firstFont) << "the extra fonts copy the first";
    }
}

TEST_F(V362StationTest, RecordOfTheWidthInUseIsAppliedAgainAndEmptyOnesRefused)
{
    auto& st = make();
    LONG ext = -1;
    // 64 is the second entry of 48,64, so this moves the station to font index 1. Without it the
    // checks after the paper write would pass even if that write did nothing.
    ASSERT_EQ(st.SetPropertyNumber(stid::LineChars, 64, &ext, 0, kDots), OPOS_SUCCESS);
    ASSERT_EQ(read(st, stid::FontIndex), 1);
    ASSERT_EQ(selectPaper(0), OPOS_SUCCESS);   // 576 dots, as in use
    EXPECT_EQ(read(st, stid::FontIndex), 0);
    EXPECT_EQ(read(st, stid::LineChars), 48);
    for (LONG index : {4, 9, 10, -1}) {
        // A refused index must also leave the record in use untouched, so the width stays 576.
        EXPECT_EQ(selectPaper(index), OPOS_E_ILLEGAL) << index;
        EXPECT_EQ(read(st, stid::LineWidth), 576) << index;
    }
}

TEST_F(V362StationTest, CodePagesGiveTheDoubleByteCells)
{
    struct Row {
        LONG paperIndex, codePage;
        const char* first;
        const char* second;
    };
    // No paper record is selected here, so the single-byte cell of the first font stays 12x24 even
    // with paper index 1. That index shows in the double-byte cell, 26 dots wide in rows 0 and 3.
    // Page 949 gives the second font 16x16, and 437 leaves both fonts at the table's 20x24.
    const Row rows[] = {
        /* 0 */ {1, 932, "12x24#0/26x24#0", "9x17#1/20x24#1"},
        /* 1 */ {0, 949, "12x24#0/24x24#0", "9x17#1/16x16#1"},
        /* 2 */ {0, 936, "12x24#0/24x24#0", "9x17#1/24x24#1"},
        /* 3 */ {1, 950, "12x24#0/26x24#0", "9x17#1/26x24#1"},
        /* 4 */ {0, 437, "12x24#0/20x24#0", "9x17#1/20x24#1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        plat::resetRegistry();
        setDword(u"OptionPaperIndex", static_cast<DWORD>(r.paperIndex));
        auto& st = make();
        LONG ext = -1;
        // The value written to FontCellWidth is a code page, not a width. ext starts at -1, so the
        // check for 0 proves that the call wrote it.
        EXPECT_EQ(st.SetPropertyNumber(stid::FontCellWidth, r.codePage, &ext, 0, kDots), OPOS_SUCCESS)
            << "row " << i;
        EXPECT_EQ(ext, 0) << "row " << i;
        EXPECT_EQ(fontText(st, 0), r.first) << "row " << i;
        EXPECT_EQ(fontText(st, 1), r.second) << "row " << i;
    }
}

TEST_F(V362StationTest, HeadToCutterAndTheRecOverrides)
{
    auto& st = make();
    LONG ext = -1;
    st.SetPropertyNumber(stid::HeadToCutter, 180, &ext, 1, kDots);
    EXPECT_EQ(read(st, stid::HeadToCutter), 180);
    EXPECT_EQ(read(st, stid::RecLinesToPaperCut), 6);
    // At 30 dots per line, 180 is exactly 6 lines and 181 needs a seventh: the count is rounded
    // up.
    st.SetPropertyNumber(stid::HeadToCutter, 181, &ext, 1, kDots);
    EXPECT_EQ(read(st, stid::RecLinesToPaperCut), 7);
    // The "Rec" overrides need "Custom"; their font metrics are code pages here.
    setDword(u"RecDpiX", 180);
    setDword(u"RecCharWidth", 949);
    // Without "Custom" the two values above have no effect and the resolution stays 203. This
    // make() frees the station behind st, which must not be used from here on.
    EXPECT_EQ(read(make(), stid::DpiX), 203);
    setDword(u"Custom", 1);
    auto& custom = make();
    EXPECT_EQ(read(custom, stid::DpiX), 180);
    EXPECT_EQ(fontText(custom, 1), "9x17#1/16x16#1");
    EXPECT_EQ(fontText(custom, 0), "12x24#0/24x24#0");
}

}   // namespace
