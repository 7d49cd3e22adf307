// Station fonts: cell metrics, the registered extra fonts of the device key, the "Custom"
// overrides, and the code-page lists that follow from the fonts.
#include "platform/opos/OposConstants.h"
#include "printerkit/station/tests/CompactReceipt.h"
#include "printerkit/station/tests/ExFontValues.h"
#include "printerkit/station/tests/StationFixture.h"

#include <memory>

using namespace printerkit;
using namespace printerkit::testing;
using namespace plat::opos;

namespace {

// Bit 13 of a station's capability override is the one read back as CapPresent. An override
// replaces the whole capability set, so a station that must stay present needs this bit beside the
// others: row 13 below adds bit 0 to it and gets Cap2Color, while an override of 0 clears both.
constexpr DWORD kCapPresentBit = 1u << 13;

// A font hands both records back word for word. Whole FontCell values are compared, so a change in
// any word fails, not just one in width or height.
TEST_F(StationTest, FontCellRecords)
{
    CPtrFont blank;
    FontCell a{}, b{};
    blank.GetMetrics(&a, &b);
    EXPECT_EQ(a, (FontCell{1, 1, 1, 0, 1, 1, -1, 0, 0})) << "the default record";
    // Words count from 0: record A has 64 in word 7 and 20 in word 8, record B has 0 and 7 there.
    // The numbers differ between the records so that a swap of A and B would show.
    const FontCell single = {12, 24, 1, 0, 8, 8, -1, 64, 20};
    const FontCell dual = {24, 24, 1, 0, 8, 8, -1, 0, 7};
    CPtrFont font(single, dual);
    font.GetMetrics(&a, &b);
    EXPECT_EQ(a, single) << "word 7 carries a registered kind";
    EXPECT_EQ(b, dual) << "a non-zero ninth word of the double-byte cell";
}

TEST_F(StationTest, MetricsOfTheCells)
{
    printerkit::testing::CompactReceipt st(0);
    st.Initialise(kStationDevice);
    // The argument packs one value per cell in groups of three decimal digits. 10013 splits into
    // 010 and 013: 13 goes to cell 0 and 10 to cell 1. Heights and widths set this way go to
    // record A, and record B stays 24x24.
    st.SetAllFontsMetric(stid::FontCellHeight, 10013);
    EXPECT_EQ(cells(st), "12x13/24x24 k0 9x10/24x24 k1") << "three digits per cell, the first cell lowest";
    st.SetAllFontsMetric(stid::FontCellHeight, 24017);
    st.SetAllFontsMetric(stid::FontCellWidth, 9012);
    EXPECT_EQ(cells(st), "12x17/24x24 k0 9x24/24x24 k1") << "9012 gives 12 and 9";
    // 17024 puts the heights back to 24 and 17, which the reads below rely on. 4003 splits into 3
    // for cell 0 and 4 for cell 1; unlike the sizes, this metric goes to both records of a cell.
    st.SetAllFontsMetric(stid::FontCellHeight, 17024);
    st.SetAllFontsMetric(stid::FontWidthMax, 4003);
    FontCell a{}, b{};
    st.Font(1)->GetMetrics(&a, &b);
    EXPECT_EQ(a[kWidthMax], 4);
    EXPECT_EQ(b[kWidthMax], 4) << "the maximum is written in both records";

    // The font ids read the cell that FontIndex points to. It is still 0 here, so the rows
    // describe cell 0.
    const struct {
        LONG id, want;
        const char* source;
    } rows[] = {
        /* 0 */ {stid::FontCellWidth, 12, "A width of the current cell"},
        /* 1 */ {stid::FontCellHeight, 24, ""},
        /* 2 */ {stid::FontDualCellWidth, 24, "record B"},
        /* 3 */ {stid::FontKind, 0, ""},
        /* 4 */ {stid::DefaultFontWidth, 12, "the default cells copy the first"},
        /* 5 */ {stid::DefaultFont2Height, 24, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(raw(st, rows[i].id), rows[i].want) << "row " << i << ": " << rows[i].source;
    // With FontIndex at 1 the same ids mean the second cell: the height reads 17, and a set of 16
    // leaves cell 0 at 24, where SetAllFontsMetric would have touched both.
    setRaw(st, stid::FontIndex, 1);
    EXPECT_EQ(raw(st, stid::FontCellHeight), 17);
    EXPECT_EQ(setRaw(st, stid::FontCellHeight, 16), OPOS_SUCCESS);
    EXPECT_EQ(cells(st), "12x24/24x24 k0 9x16/24x24 k1") << "a set changes the current cell only";
    // An internal set may leave FontIndex beyond the two cells. The metric read then yields 0, and
    // because raw() starts from -12345, that 0 was written by the getter and is not a leftover.
    setRaw(st, stid::FontIndex, 7);
    EXPECT_EQ(raw(st, stid::FontCellWidth), 0) << "no current cell";
}

// "Custom" overrides, read by the store's initialisation.
TEST_F(StationTest, CustomOverrides)
{
    struct Value {
        const char16_t* name;
        DWORD value;
    };
    // A row gives the registry values to write, then one id and the number it must read. Row 10
    // shows that derived values are computed after the overrides: 60 dots to the cutter at 30-dot
    // spacing are 2 lines, where the table's 100 dots give 4. Row 3 keeps 3 as a plain width,
    // whereas an internal set of LineWidthMax takes a paper record's number.
    const struct {
        std::vector<Value> values;
        LONG id, want;
        const char* source;
    } rows[] = {
        /* 0 */ {{{u"Custom", 0}, {u"RecDpiX", 180}}, stid::DpiX, 203, "Custom 0 overrides nothing"},
        /* 1 */ {{{u"Custom", 1}, {u"RecDpiX", 180}}, stid::DpiX, 180, "a value override"},
        /* 2 */ {{{u"Custom", 1}, {u"SlpDpiX", 180}}, stid::DpiX, 203, "another station's prefix"},
        /* 3 */
        {{{u"Custom", 1}, {u"RecLineWidthMax", 3}}, stid::LineWidthMax, 3, "stored without paper selection"},
        /* 4 */
        {{{u"Custom", 1}, {u"RecBmpVariableX", 7}}, stid::BmpVariableX, 7, "the value of the same name"},
        /* 5 */
        {{{u"Custom", 1}, {u"RecBmpRasterColorX", 7}},
         stid::BmpVariableX,
         0,
         "raster colour sizes set nothing"},
        /* 6 */
        {{{u"Custom", 1}, {u"RecBmpQualityDpiX", 180}},
         stid::BmpQualityDpiX,
         180,
         "the value of the same name"},
        /* 7 */
        {{{u"Custom", 1}, {u"RecDBmpSpeedDpiY", 90}}, stid::DBmpSpeedDpiY, 90, "the value of the same name"},
        /* 8 */ {{{u"Custom", 1}, {u"RecHead", 1}}, stid::Head, 1, "the value of the same name"},
        /* 9 */ {{{u"Custom", 1}, {u"RecElse", 5}}, stid::Else, 5, "the last name of the list"},
        /*10 */
        {{{u"Custom", 1}, {u"RecHeadToCutter", 60}}, stid::RecLinesToPaperCut, 2, "derived afterwards"},
        /*11 */ {{{u"Custom", 1}, {u"RecCharWidth", 13}}, stid::FontCellWidth, 13, "first cell 13"},
        /*12 */ {{{u"Custom", 1}, {u"RecCapability", 0}}, stid::CapPresent, 0, "every capability 0"},
        /*13 */ {{{u"Custom", 1}, {u"RecCapability", kCapPresentBit | 1}}, stid::Cap2Color, 1, "bit 0"},
        /*14 */ {{{u"Custom", 1}, {u"RecLfDpi", 0}}, stid::LfDpi, 0, "a spacing resolution of 0"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The key is emptied first, or overrides would pile up from row to row: row 2 expects 203
        // dpi right after row 1 wrote RecDpiX 180. The values must be in place before Initialise,
        // which reads them.
        freshKey();
        for (const Value& v : rows[i].values) regNumber(v.name, v.value);
        printerkit::testing::CompactReceipt st(0);
        st.Initialise(kStationDevice);
        EXPECT_EQ(raw(st, rows[i].id), rows[i].want) << "row " << i << ": " << rows[i].source;
    }

    // Several overrides at once, to show how they act together. 13 has no second group of digits,
    // so cell 1 gets width 0. "44,0" replaces the list that the widths would give, and LineChars
    // takes its first entry because FontIndex is 0.
    freshKey();
    regNumber(u"Custom", 1);
    regNumber(u"RecCharWidth", 13);
    regNumber(u"RecCapability", 0);
    regText(u"RecLineCharsList", u"44,0");
    regText(u"RecBarCodeRotationList", u"0");
    printerkit::testing::CompactReceipt st(0);
    st.Initialise(kStationDevice);
    EXPECT_EQ(cells(st), "13x24/24x24 k0 0x17/24x24 k1") << "the second cell receives 0";
    EXPECT_EQ(raw(st, stid::LineChars), 44) << "the overriding list with the current FontIndex";
    EXPECT_EQ(text(st, stid::RecBarCodeRotationList), u"0");
    // The fourth argument 0 marks a call from the application; the reads above pass 1 and still
    // work on a station that is not present.
    LONG ext = 0;
    EXPECT_EQ(st.SetPropertyNumber(stid::LineChars, 40, &ext, 0, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_STATION) << "without CapPresent the application cannot set values";

    // A spacing resolution of 0 steps by 1 instead of dividing by it.
    freshKey();
    regNumber(u"Custom", 1);
    regNumber(u"RecLfDpi", 0);
    printerkit::testing::CompactReceipt zero(0);
    zero.Initialise(kStationDevice);
    // 41 lies between the line height 24 and LfMax 127, so neither limit moves it and the result
    // shows the step alone.
    EXPECT_EQ(zero.SetPropertyNumber(stid::LineSpacing, 41, &ext, 0, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(zero, stid::LineSpacing), 41);
}

// Fixture for registered fonts. A test calls registerFonts, then stations, then setup: stations
// creates and initialises the objects that setup works on, and setup makes them read the
// registered lists. freshKey comes before a further round, so that no earlier value is left in the
// key.
class ExFontTest : public StationTest {
protected:
    // One registered font per column: width, height, base line, line feed, kind, code page, stations.
    void registerFonts(LONG count, const char16_t* width, const char16_t* height, const char16_t* feed,
                       const char16_t* kind, const char16_t* codePage, const char16_t* station)
    {
        // The base-line list is built to fit the count, "22,22" for two fonts, so a mismatch can
        // come only from the lists that a test passes in.
        std::u16string baseLines = u"22";
        for (LONG i = 1; i < count; ++i) baseLines += u",22";
        registerExFonts(kStationKeyPath, {static_cast<DWORD>(count), width, height, baseLines.c_str(), feed, kind,
                                          codePage, station});
    }
    // The receipt, and a slip and a journal made present through "Custom".
    void stations()
    {
        // Without Custom 1 the values below would be ignored. The receipt has its own table, but
        // slip and journal are plain base objects and need the capability bit to be present, an
        // LfMax that the registered line feeds can stay under, and a line width.
        regNumber(u"Custom", 1);
        for (const char16_t* prefix : {u"Slp", u"Jrn"}) {
            regNumber((std::u16string(prefix) + u"Capability").c_str(), kCapPresentBit);
            regNumber((std::u16string(prefix) + u"LfMax").c_str(), 127);
            regNumber((std::u16string(prefix) + u"LineWidthMax").c_str(), 576);
        }
        m_stations[0] = std::make_unique<printerkit::testing::CompactReceipt>(0);
        m_stations[1] = std::make_unique<CPtrStCommonProperty>(1);
        m_stations[2] = std::make_unique<CPtrStCommonProperty>(2);
        for (auto& s : m_stations) s->Initialise(kStationDevice);
    }
    void setup(LONG count)
    {
        for (auto& s : m_stations) s->SetupExFonts(kStationDevice, count);
    }
    // The index is the station number given to the constructor: 0 receipt, 1 slip, 2 journal.
    std::unique_ptr<CPtrStCommonProperty> m_stations[3];
};

TEST_F(ExFontTest, StationsTakeTheirFonts)
{
    // The station text is a sum of bits: 1 journal, 2 receipt, 4 slip. So 6 is 2 + 4 and reaches
    // receipt and slip. A count of 0 means that the registration was accepted but has no font for
    // this station; -1 means that it was refused.
    const struct {
        const char16_t* station;
        LONG kept[3];   // receipt, slip, journal
        const char* source;
    } rows[] = {
        /* 0 */ {u"6", {1, 1, 0}, "Station 6 is receipt and slip"},
        /* 1 */ {u"16", {-1, -1, -1}, "Station 16 is rejected for all"},
        /* 2 */ {u"1", {0, 0, 1}, "the journal's bit"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        freshKey();
        registerFonts(1, u"16", u"24", u"30", u"1", u"437", rows[i].station);
        stations();
        setup(1);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(m_stations[s]->ExFontCount(), rows[i].kept[s])
                << "row " << i << " station " << s << ": " << rows[i].source;
    }
}

TEST_F(ExFontTest, ListsThatDoNotMatchTheCount)
{
    // Three widths for two fonts. One list of the wrong length refuses the whole registration,
    // even for slip and journal, which the station bits "2,2" do not name.
    registerFonts(2, u"16,16,16", u"24,24", u"30,30", u"1,1", u"437,437", u"2,2");
    stations();
    setup(2);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(m_stations[s]->ExFontCount(), -1) << "station " << s;
    EXPECT_EQ(cells(*m_stations[0]), "12x24/24x24 k0 9x17/24x24 k1") << "the built-in cells stay";

    freshKey();
    // The lists fit the count this time, but the line feed 200 exceeds the receipt's LfMax of 127.
    registerFonts(1, u"16", u"24", u"200", u"1", u"437", u"2");
    stations();
    setup(1);
    EXPECT_EQ(m_stations[0]->ExFontCount(), -1) << "a line feed above LfMax";
    CPtrStCommonProperty absent(2);
    absent.Initialise(u"POSPrinter\\Unknown");   // no overrides
    EXPECT_EQ(absent.SetupExFonts(kStationDevice, 1), -1) << "a station that is not present";
}

TEST_F(ExFontTest, RegisteredFontOverTheFirstCell)
{
    registerFonts(1, u"16", u"24", u"40", u"1", u"437", u"2");
    stations();
    setup(1);
    CPtrStCommonProperty& st = *m_stations[0];
    // 576 / 16 = 36 characters for the registered width, and 576 / 9 = 64 for the second cell,
    // which stays built in.
    EXPECT_EQ(text(st, stid::RecLineCharsList), u"36,64") << "kind 1 over the 12 x 24 cell, width 16";
    EXPECT_EQ(raw(st, stid::LineChars), 36);
    EXPECT_EQ(raw(st, stid::LineSpacing), 40) << "the registered line feed";
    // The table's base line is 21 and the registered one 22.
    EXPECT_EQ(raw(st, stid::BaseLine), 22) << "the larger base line";
    EXPECT_EQ(st.HasRegisteredFonts(), 1);
    EXPECT_EQ(cells(st), "16x24/24x24 k0 9x17/24x24 k1");
    // With registered fonts the paper switch builds the list from the cells.
    EXPECT_EQ(setRaw(st, stid::LineWidthMax, 1), OPOS_SUCCESS);
    // 420 / 16 = 26 and 420 / 9 = 46, both rounded down. The paper record's own text says "35,46",
    // which counts with the built-in 12-dot cell and would be wrong for the registered one.
    EXPECT_EQ(text(st, stid::RecLineCharsList), u"26,46");
    // A second initialisation starts the cells afresh.
    st.Initialise(kStationDevice);
    EXPECT_EQ(cells(st), "12x24/24x24 k0 9x17/24x24 k1");
}

TEST_F(ExFontTest, OwnCodePages)
{
    registerFonts(2, u"12,12", u"24,24", u"30,30", u"64,65", u"1252,2000", u"2,2");
    stations();
    setup(2);
    CPtrStCommonProperty& st = *m_stations[0];
    EXPECT_EQ(st.GetFontCodePage(), 1252) << "the first record of kind 64 or 65";
    EXPECT_EQ(st.MapExFontCharacterSet(1252), 255) << "kind 64";
    EXPECT_EQ(st.MapExFontCharacterSet(2000), 254) << "kind 65";
    EXPECT_EQ(st.MapExFontCharacterSet(437), 437);
    EXPECT_EQ(st.HasRegisteredFonts(), 0) << "kinds 64 and 65 lie over no built-in cell";
    // The fonts' code pages are appended to the list passed in. MakeCharacterSetList also
    // remembers which pages it added, and IsExFontCodePage answers from that, so the order of
    // these calls matters.
    EXPECT_EQ(st.MakeCharacterSetList(u"437,858"), u"437,858,1252,2000") << "cells follow the character set";
    EXPECT_EQ(st.IsExFontCodePage(1252), 1);
    EXPECT_EQ(st.IsExFontCodePage(437), 0);
    // 1252 is already in the given list, so it is not added twice, and from now on it no longer
    // counts as a font's own page.
    EXPECT_EQ(st.MakeCharacterSetList(u"437,1252"), u"437,1252,2000");
    EXPECT_EQ(st.IsExFontCodePage(1252), 0) << "in the list given last";
    EXPECT_EQ(m_stations[1]->MakeCharacterSetList(u"437"), u"437") << "the slip has no font of its own";
    CPtrStCommonProperty absent(2);
    absent.Initialise(u"POSPrinter\\Unknown");   // no overrides
    EXPECT_EQ(absent.MakeCharacterSetList(u"437"), u"") << "not present";
    EXPECT_EQ(absent.GetFontCodePage(), -1);
}

TEST_F(StationTest, SlipFontOptions)
{
    // These options take effect without Custom, which this test does not set.
    regNumber(u"OptionSlipRotateFont", 1);
    regNumber(u"OptionEndorseMultiFont", 1);
    regNumber(u"OptionEndorseFont", 1);
    CPtrStCommonProperty slip(1);
    slip.Initialise(kStationDevice);
    EXPECT_EQ(raw(slip, stid::SlipRotateFont), 1);
    EXPECT_EQ(raw(slip, stid::EndorseMultiFont), 1);
    EXPECT_EQ(raw(slip, stid::EndorseFont), 1);
    LONG ext = -1;
    // The call succeeds with font 0, yet the stored value stays 1.
    EXPECT_EQ(slip.SelectEndorseFont(0, &ext), OPOS_SUCCESS);
    EXPECT_EQ(raw(slip, stid::EndorseFont), 1) << "keeps what the options set";
    CPtrStCommonProperty receipt(0);
    receipt.Initialise(kStationDevice);
    EXPECT_EQ(raw(receipt, stid::EndorseMultiFont), 0) << "the options are the slip's";
    EXPECT_EQ(receipt.SelectEndorseFont(1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED) << "no endorsement fonts";
}

}   // namespace
