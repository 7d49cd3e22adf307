// The receipt stations of the mobile families: the tables and what is derived from them, the F172
// paper records with the narrow font set (and the wide fonts back after it), the F472 characters
// and heights by font number, the registry overrides with and without "Custom", and the double-byte
// cells of a code page in the multi-font editions.
#include "posprinter2/models/mobile/common/CPtrMobileStReceiptProperty.h"
#include "printerkit/station/StationIds.h"
#include "posprinter2/models/shared/tests/MobileFixture.h"

#include <functional>
#include <memory>

namespace stid = printerkit::stid;

namespace {

using namespace mobiletest;
using namespace plat::opos;
using posprinter2::CPtrF172StReceiptProperty;

using StationMaker = std::function<std::unique_ptr<printerkit::CPtrStCommonProperty>()>;

// Returns a function rather than a station, so a row can name its class while the object is built
// only when the row runs.
template <class Station> StationMaker maker()
{
    return [] { return std::unique_ptr<printerkit::CPtrStCommonProperty>(new Station()); };
}

// Owns one station at a time. Every make or init destroys the station before it, so references
// from earlier calls must not be used afterwards.
class MobileStationTest : public MobileRegistryTest {
protected:
    template <class Station> Station& make()
    {
        auto st = std::make_unique<Station>();
        // The reference is taken before the move, which leaves st empty; it stays valid because
        // the object itself does not move.
        Station& ref = *st;
        m_station = std::move(st);
        // Registry values a test wants to take effect must be written before this call.
        ref.Initialise(kDevice);
        return ref;
    }
    // The counterpart of make for table rows, where the class is known only through the row's
    // maker.
    printerkit::CPtrStCommonProperty& init(const StationMaker& make)
    {
        m_station = make();
        m_station->Initialise(kDevice);
        return *m_station;
    }
    // Selects a paper record by writing its index, not a width, to LineWidthMax as one of the
    // service's own writes (flag 1). It works on whichever station is current and drops the
    // extended code.
    LONG selectPaper(LONG index)
    {
        LONG ext = -1;
        return m_station->SetPropertyNumber(stid::LineWidthMax, index, &ext, 1, kDots);
    }
    // Writes as an application would (flag 0). The extended code is preset to -1, a value no test
    // expects, so a write that leaves it alone is noticed.
    LONG setApp(LONG id, LONG value, LONG* ext)
    {
        *ext = -1;
        return m_station->SetPropertyNumber(id, value, ext, 0, kDots);
    }

    std::unique_ptr<printerkit::CPtrStCommonProperty> m_station;
};

TEST_F(MobileStationTest, TablesAndTheirDerivedValues)
{
    struct Row {
        const char* name;
        StationMaker make;
        LONG lineChars, lineWidth, sidewaysChars, sidewaysLines, fontIndex;
        const char16_t* list;
        const char* firstFont;
        const char* secondFont;
        const char* extraFont;
    };
    // The derived numbers follow from width and cell. 576 dots give 48 characters of 12 dots and
    // 64 of 9. 384 dots give 32, 38, 42 and 48 for cells of 12, 10, 9 and 8 dots. Sideways, the
    // page length of 2400 gives 2400 / 12 = 200 characters for F172, and 2400 / 9 = 266 for F472,
    // whose current font at the start is the 9-dot one at index 2.
    const Row rows[] = {
        {"F172", maker<posprinter2::CPtrF172StReceiptProperty>(), 48, 576, 200, 19, 0, u"48,64", "12x24#0/0x0#0",
         "9x17#1/0x0#0", "12x24#0/0x0#0"},
        {"F172 Mlt", maker<posprinter2::CPtrF172StReceiptMltProperty>(), 48, 576, 200, 19, 0, u"48,64",
         "12x24#0/24x24#0", "9x17#1/24x24#1", "12x24#0/0x0#0"},
        {"F172 multi-font", maker<posprinter2::CPtrF172MultiFontStReceiptProperty>(), 48, 576, 200, 19, 0, u"48,64",
         "12x24#0/24x24#0", "9x17#1/24x24#0", "12x24#0/24x24#0"},
        {"F472", maker<posprinter2::CPtrF472StReceiptProperty>(), 42, 384, 266, 13, 2, u"32,38,42,48",
         "12x24#0/24x24#0", "10x24#1/24x24#1", "12x24#0/24x24#0"},
        {"F472 multi-font", maker<posprinter2::CPtrF472MultiFontStReceiptProperty>(), 42, 384, 266, 13, 2,
         u"32,38,42,48", "12x24#0/24x24#0", "10x24#1/24x24#1", "12x24#0/24x24#0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto& st = init(r.make);
        EXPECT_EQ(read(st, stid::LineChars), r.lineChars);
        EXPECT_EQ(text(st, stid::RecLineCharsList), r.list);
        EXPECT_EQ(read(st, stid::LineWidth), r.lineWidth);
        EXPECT_EQ(read(st, stid::LineSpacing), 30);
        EXPECT_EQ(read(st, stid::LineHeight), 24);
        EXPECT_EQ(read(st, stid::RecLinesToPaperCut), 4);
        EXPECT_EQ(read(st, stid::SidewaysMaxChars), r.sidewaysChars);
        EXPECT_EQ(read(st, stid::SidewaysMaxLines), r.sidewaysLines);
        EXPECT_EQ(read(st, stid::FontIndex), r.fontIndex);
        // A font text is the single-byte cell with its number, then the double-byte cell with its
        // number; 0x0 means there is no double-byte cell.
        EXPECT_EQ(fontText(st, 0), r.firstFont);
        EXPECT_EQ(fontText(st, 1), r.secondFont);
        // Index -1 asks for the extra font, which is kept apart from the numbered list.
        EXPECT_EQ(fontText(st, size_t(-1)), r.extraFont);
        // A few of the values every family station shares.
        EXPECT_EQ(read(st, stid::Barcode), 8183);
        EXPECT_EQ(read(st, stid::PageModeDescriptor), 15);
        EXPECT_EQ(read(st, stid::CapRecPapercut), 0);
        EXPECT_EQ(read(st, stid::StrikeMax), 1);
        EXPECT_EQ(read(st, stid::PageMax), 2400);
        EXPECT_EQ(text(st, stid::RecBitmapRotationList), u"0,R90,L90,180");
    }
}

TEST_F(MobileStationTest, NarrowRecordsInstallTheNarrowSetOnce)
{
    auto& st = make<CPtrF172StReceiptProperty>();
    EXPECT_EQ(st.GetPropertyNumber(stid::NarrowFontSet, nullptr, 1, kDots), 0);
    // Record 1 is 546 dots wide. The narrow set's 13-dot cell gives 546 / 13 = 42 characters and
    // its 9-dot cell 546 / 9 = 60.
    ASSERT_EQ(selectPaper(1), OPOS_SUCCESS);
    EXPECT_EQ(read(st, stid::LineWidth), 546);
    EXPECT_EQ(text(st, stid::RecLineCharsList), u"42,60");
    EXPECT_EQ(read(st, stid::LineChars), 42);
    EXPECT_EQ(fontText(st, 0), "13x24#0/26x24#0");
    EXPECT_EQ(fontText(st, 1), "9x17#1/26x24#1");
    EXPECT_EQ(fontText(st, size_t(-1)), "13x24#0/26x24#0");
    EXPECT_EQ(read(st, stid::BasePitchY), 203);
    // The result is the flag; the out value is not written.
    LONG untouched = 77;
    EXPECT_EQ(st.GetPropertyNumber(stid::NarrowFontSet, &untouched, 1, kDots), 1);
    EXPECT_EQ(untouched, 77);
    // Again: the fonts are not rebuilt (a changed metric stays), the record is applied again.
    LONG ext = 0;
    // Width 14 serves as a marker: the narrow set has 13 here, so a rebuild during the second
    // selection would wipe it out.
    ASSERT_EQ(st.SetPropertyNumber(stid::FontCellWidth, 14, &ext, 1, kDots), OPOS_SUCCESS);
    ASSERT_EQ(selectPaper(1), OPOS_SUCCESS);
    EXPECT_EQ(fontText(st, 0), "14x24#0/26x24#0");
    // Record 3: 58 mm with the narrow fonts.
    ASSERT_EQ(selectPaper(3), OPOS_SUCCESS);
    // The same cells on 384 dots: 384 / 13 = 29 and 384 / 9 = 42, both rounded down.
    EXPECT_EQ(read(st, stid::LineWidth), 384);
    EXPECT_EQ(text(st, stid::RecLineCharsList), u"29,42");
    EXPECT_EQ(read(st, stid::LineChars), 29);
    // The paper texts go by record number, so record 1 still describes itself while record 3 is
    // selected.
    EXPECT_EQ(text(st, stid::PaperText + 1), u"79.5[mm] : 546[dot] : 42,60");
}

// A wide record after the narrow set puts the class's own fonts back; the current font is found
// again by its number.
TEST_F(MobileStationTest, AWideRecordAfterTheNarrowSetPutsTheClassFontsBack)
{
    struct Row {
        const char* name;
        StationMaker make;
        const char* first;
        const char* second;
        const char* extra;
    };
    const Row rows[] = {
        {"F172", maker<posprinter2::CPtrF172StReceiptProperty>(), "12x24#0/0x0#0", "9x17#1/0x0#0", "12x24#0/0x0#0"},
        {"F172 Mlt", maker<posprinter2::CPtrF172StReceiptMltProperty>(), "12x24#0/24x24#0", "9x17#1/24x24#1",
         "12x24#0/0x0#0"},
        {"F172 multi-font", maker<posprinter2::CPtrF172MultiFontStReceiptProperty>(), "12x24#0/24x24#0",
         "9x17#1/24x24#0", "12x24#0/24x24#0"},
    };
    // Must be in the registry before init. The record 2 test below shows that with this option a
    // chosen font outlasts a change of paper.
    setDword(u"OptionDefaultRecLineChars", 1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto& st = init(r.make);
        LONG ext = -1;
        ASSERT_EQ(setApp(stid::LineChars, 64, &ext), OPOS_SUCCESS);   // the 9-dot font
        ASSERT_EQ(selectPaper(1), OPOS_SUCCESS);
        // The 9-dot font is still current after the change to 546 dots: 546 / 9 = 60.
        EXPECT_EQ(read(st, stid::LineChars), 60);
        ASSERT_EQ(selectPaper(0), OPOS_SUCCESS);
        EXPECT_EQ(st.GetPropertyNumber(stid::NarrowFontSet, nullptr, 1, kDots), 0);
        EXPECT_EQ(fontText(st, 0), r.first);
        EXPECT_EQ(fontText(st, 1), r.second);
        EXPECT_EQ(fontText(st, size_t(-1)), r.extra);
        EXPECT_EQ(read(st, stid::LineWidth), 576);
        // Index 1 is again the 9x17 font, now from the class's own list, so the values below are
        // recomputed from it: 576 / 9 = 64 characters, height 17.
        EXPECT_EQ(read(st, stid::FontIndex), 1);
        EXPECT_EQ(read(st, stid::LineChars), 64);
        EXPECT_EQ(read(st, stid::LineHeight), 17);
        EXPECT_EQ(read(st, stid::SidewaysMaxChars), 2400 / 9);
    }
}

TEST_F(MobileStationTest, Record2ResetsTheFontUnlessTheDefaultLineCharsAreConfigured)
{
    struct Row {
        bool option;
        LONG lineChars, fontIndex;
    };
    // Both rows choose the 9-dot font first. Without the option, record 2 goes back to font 0 and
    // 384 / 12 = 32; with it font 1 stays and 384 / 9 = 42.
    for (const Row& r : {Row{false, 32, 0}, Row{true, 42, 1}}) {
        SCOPED_TRACE(r.option);
        // The value stays in the registry for the rest of the loop, so the row without the option
        // has to come first.
        if (r.option) setDword(u"OptionDefaultRecLineChars", 64);
        auto& st = make<CPtrF172StReceiptProperty>();
        LONG ext = -1;
        ASSERT_EQ(setApp(stid::LineChars, 64, &ext), OPOS_SUCCESS);
        ASSERT_EQ(selectPaper(2), OPOS_SUCCESS);
        EXPECT_EQ(read(st, stid::LineWidth), 384);
        EXPECT_EQ(read(st, stid::LineChars), r.lineChars);
        EXPECT_EQ(read(st, stid::FontIndex), r.fontIndex);
        EXPECT_EQ(read(st, stid::PageAreaX), 384);
    }
}

TEST_F(MobileStationTest, RecordsOutsideTheTableAreRefused)
{
    auto& st = make<CPtrF172StReceiptProperty>();
    // The valid records are 0 to 3, which makes 4 the first index past the end. A refusal must
    // leave the current record in force, so the width stays 576.
    for (LONG index : {10L, 4L, -1L}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(selectPaper(index), OPOS_E_ILLEGAL);
        EXPECT_EQ(read(st, stid::LineWidth), 576);
    }
    EXPECT_EQ(text(st, stid::PaperText + 4), u"");
    EXPECT_EQ(text(st, stid::PaperText + 2), u"57.5[mm] : 384[dot] : 32,42");
    // The layout code is stored by the service's own writes only.
    LONG ext = -1;
    // Refused with extended code 0, which replaces the preset -1, and the stored 48 is kept. The
    // same write with flag 1 goes through.
    EXPECT_EQ(setApp(stid::PaperLayoutCode, 51, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(read(st, stid::PaperLayoutCode), 48);
    EXPECT_EQ(st.SetPropertyNumber(stid::PaperLayoutCode, 51, &ext, 1, kDots), OPOS_SUCCESS);
    EXPECT_EQ(read(st, stid::PaperLayoutCode), 51);
    // F472 has one record; a negative index (an absent paper-index option) is refused as well.
    auto& f472 = make<posprinter2::CPtrF472StReceiptProperty>();
    for (LONG index : {-1L, 1L, 10L}) EXPECT_EQ(selectPaper(index), OPOS_E_ILLEGAL) << index;
    EXPECT_EQ(selectPaper(0), OPOS_SUCCESS);
    EXPECT_EQ(read(f472, stid::LineWidth), 384);
}

TEST_F(MobileStationTest, F472CharactersAndHeightsGoByFontNumber)
{
    auto& st = make<posprinter2::CPtrF472StReceiptProperty>();
    struct Step {
        LONG id, value, result, extended, lineChars, lineHeight, fontIndex;
    };
    // The steps run on one station and build on each other. 40 characters take the 9-dot font, the
    // narrowest step down that still holds them: 384 / 10 = 38 is too few, 384 / 9 = 42 is enough.
    // Height 17 then moves to index 4, the font numbered -2, which has the same width. Height 20
    // succeeds yet changes nothing. Beyond the 48 characters of the 8-dot font, or at 0, the write
    // is refused and the font stays.
    const Step steps[] = {
        {stid::LineChars, 40, OPOS_SUCCESS, 0, 42, 24, 2},               // 9 x 24
        {stid::LineHeight, 17, OPOS_SUCCESS, 0, 42, 17, 4},              // 9 x 17 #-2
        {stid::LineHeight, 20, OPOS_SUCCESS, 0, 42, 17, 4},              // no such font
        {stid::LineHeight, 24, OPOS_SUCCESS, 0, 42, 24, 2},
        {stid::LineChars, 49, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 42, 24, 2},
        {stid::LineChars, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 42, 24, 2},
        {stid::LineChars, 48, OPOS_SUCCESS, 0, 48, 16, 3},               // 8 x 16
        {stid::LineChars, 32, OPOS_SUCCESS, 0, 32, 24, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.id << " := " << s.value);
        LONG ext = -1;
        EXPECT_EQ(setApp(s.id, s.value, &ext), s.result);
        EXPECT_EQ(ext, s.extended);
        EXPECT_EQ(read(st, stid::LineChars), s.lineChars);
        EXPECT_EQ(read(st, stid::LineHeight), s.lineHeight);
        EXPECT_EQ(read(st, stid::FontIndex), s.fontIndex);
    }
}

TEST_F(MobileStationTest, F172ReadsTheRecOverridesWithoutCustomF472OnlyWithIt)
{
    struct Row {
        const char* name;
        StationMaker make;
        bool custom;
        LONG baseLine, cellWidth;
    };
    // Without "Custom" F472 keeps the 21 and 9 of its own font although both overrides are
    // present. The multi-font F172 takes the base line of 30 but keeps its cell width of 12.
    const Row rows[] = {
        {"F172 without Custom", maker<posprinter2::CPtrF172StReceiptProperty>(), false, 30, 15},
        {"F472 without Custom", maker<posprinter2::CPtrF472StReceiptProperty>(), false, 21, 9},   // 9 x 24
        {"F472 with Custom", maker<posprinter2::CPtrF472StReceiptProperty>(), true, 30, 15},
        // The multi-font edition takes a metric as a code page of the current font: 15 is none.
        {"F172 multi-font", maker<posprinter2::CPtrF172MultiFontStReceiptProperty>(), false, 30, 12},
    };
    setDword(u"RecBaseLine", 30);
    setDword(u"RecCharWidth", 15015015);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Written for every row, 0 included, because the value of the row before would otherwise
        // remain.
        setDword(u"Custom", r.custom ? 1 : 0);
        init(r.make);
        EXPECT_EQ(read(*m_station, stid::BaseLine), r.baseLine);
        EXPECT_EQ(read(*m_station, stid::FontCellWidth), r.cellWidth);
    }
}

TEST_F(MobileStationTest, MultiFontCodePagesGiveTheirDoubleByteCells)
{
    struct Row {
        const char* name;
        StationMaker make;
        bool narrow;
        LONG codePage;
        std::vector<const char*> fonts;
    };
    // Each list holds the expected fonts in index order. A code page changes the double-byte half
    // and leaves the single-byte half alone: under 932 the F472 10x24 font gets 20x24 and the 8x16
    // font 16x16. Page 1252 leaves the 24x24 cells as they were. The double-byte number can change
    // too: the F172 9x17 font has #0 under 932 but #1 in the narrow 949 row.
    const Row rows[] = {
        {"F472 932", maker<posprinter2::CPtrF472MultiFontStReceiptProperty>(), false, 932,
         {"12x24#0/24x24#0", "10x24#1/20x24#1", "9x24#2/20x24#2", "8x16#3/16x16#3", "9x17#-2/16x16#-2"}},
        {"F472 949", maker<posprinter2::CPtrF472MultiFontStReceiptProperty>(), false, 949,
         {"12x24#0/24x24#0", "10x24#1/16x16#1", "9x24#2/16x16#2", "8x16#3/16x16#3", "9x17#-2/16x16#-2"}},
        {"F472 1252", maker<posprinter2::CPtrF472MultiFontStReceiptProperty>(), false, 1252,
         {"12x24#0/24x24#0", "10x24#1/24x24#1", "9x24#2/24x24#2", "8x16#3/24x24#3", "9x17#-2/24x24#-2"}},
        {"F172 932", maker<posprinter2::CPtrF172MultiFontStReceiptProperty>(), false, 932,
         {"12x24#0/24x24#0", "9x17#1/20x24#0"}},
        {"F172 949 narrow", maker<posprinter2::CPtrF172MultiFontStReceiptProperty>(), true, 949,
         {"13x24#0/26x24#0", "9x17#1/16x16#1"}},
        {"F172 936 narrow", maker<posprinter2::CPtrF172MultiFontStReceiptProperty>(), true, 936,
         {"13x24#0/26x24#0", "9x17#1/26x24#1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        init(r.make);
        // The narrow record comes first, so that the code page works on the narrow set and its
        // 26x24 cells.
        if (r.narrow) {
            ASSERT_EQ(selectPaper(1), OPOS_SUCCESS);
        }
        LONG ext = -1;
        // Whatever the raw flag: the store hands the code page as its id 0x100000.
        EXPECT_EQ(setApp(stid::FontCellWidth, r.codePage, &ext), OPOS_SUCCESS);
        // The loop index is a place in the list, not the font number: the fifth F472 font is read
        // at index 4 and carries number -2.
        for (size_t i = 0; i < r.fonts.size(); ++i) EXPECT_EQ(fontText(*m_station, i), r.fonts[i]) << i;
    }
}

}   // namespace
