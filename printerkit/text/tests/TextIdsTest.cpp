// The text part with the second service's command and capability ids: a builder that names every
// command by its id and parameters shows which ids the composition asks for, in the cases the
// second service's printers are checked by.
#include "printerkit/text/tests/TextFixture.h"

#include "platform/opos/OposConstants.h"
#include "platform/base/Strings.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>

namespace printerkit::testing {

namespace {

using namespace plat::opos;

class TextIdsTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        m_rcmd = std::make_unique<NamingRcmd>(&m_storePtr);
        m_rcmdPtr = m_rcmd.get();
        m_text = std::make_unique<CPtrText>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr, kServiceBTextIds);
        // The first service's capability ids are on in the fixture; these are the receipt's.
        value(8518, 1);
        value(8519, 1);
        value(8520, 1);
        font = m_storePtr->GetPropertyNumber(stid::FontIndex, 0, 1);
    }
    std::string out(const std::string& data, LONG justifyMode = -2, LONG station = 0, LONG rotation = 1)
    {
        PTR_DATA_INFO info = job(station, justifyMode);
        info.Rotation = rotation;
        const CStringEx bytes = m_text->MakePrintData(b(data), info);
        return std::string(bytes.begin(), bytes.end());
    }
    std::string f(const char* format) const { return plat::format(format, static_cast<int>(font)); }
    // The closing reset of a job that left every attribute off: the font and the left margin.
    std::string end() const { return f("[36 %d][26 0]"); }
    // The absolute position the glyph line of struck text begins with.
    static std::string at(int dots) { return std::string("\x1b\x24", 2) + char(dots & 0xFF) + char(dots >> 8); }
    static std::string n(size_t count, char ch) { return std::string(count, ch); }
    LONG font = 0;
};

TEST_F(TextIdsTest, EdgeCasesOfThePrintData)
{
    // The closing reset: the font (36) and the left margin (26) the layout asks for.
    const std::string end = this->end();
    ASSERT_EQ(m_text->SetLogoData(1, b("\x1b|bCLOGO\n"), nullptr), OPOS_SUCCESS);
    struct Row {
        const char* what;
        std::string data;
        LONG justifyMode;
        std::string bytes;
        LONG validation;
    };
    const Row rows[] = {
        {"empty data", "", -2, end, 0},
        // The plain path sends a stray ESC as it stands and reports it.
        {"ten digits are text", "\x1b|1234567890P", -2, "\x1b|1234567890P" + end, OPOS_E_ILLEGAL},
        {"one is no scaling", "\x1b|1Cx", -2, f("[38 %d 0 0 1 1]x") + end, 0},
        {"justification only from the control's callers", "\x1b|cAx", 0, "x" + end, 0},
        // The reset puts the alignment back as ESC|lA does: a carriage return first.
        {"centred", "\x1b|cAx", -2, f("[30][25 -2]x[36 %d][30][25][26 0]"), 0},
        {"normal after bold and underline", "\x1b|bC\x1b|2uCx\x1b|N", -2,
         f("[35 %1$d 1 0 1 1][37 %1$d 1 2 1 1]x[36 %1$d][35 %1$d 0 2 1 1][37 %1$d 0 0 1 1][26 0]") + end, 0},
        {"cut", "\x1b|100P", -2, "[76 100]" + end, 0},
        {"line feed", "a\n", -2, "a[29]" + end, 0},
        // The top logo's own sequences act; its bold is reset at the end.
        {"top logo parsed", "\x1b|tLx", -2, f("[35 %1$d 1 0 1 1]LOGO[29]x[36 %1$d][35 %1$d 0 0 1 1][26 0]"), 0},
        {"ESC|rP accepted", "a\x1b|rPb", -2, "ab" + end, 0},
        {"ESC|dL refused, its data left out", "a\x1b|3dLxyzb", -2, "ab" + end, OPOS_E_FAILURE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(out(row.data, row.justifyMode), row.bytes);
        EXPECT_EQ(m_text->ValidatePrintData(0, b(row.data), 0), row.validation);
    }
    // Without double height and width only the single size passes.
    value(8519, 0);
    value(8520, 0);
    EXPECT_EQ(out("\x1b|2Cx"), "x" + end);
    // The handler's 106 is the dispatch's 111.
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|2Cx"), 0), OPOS_E_FAILURE);
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|1Cx"), 0), OPOS_SUCCESS);
}

TEST_F(TextIdsTest, TheResetReadsTheReceiptCapabilities)
{
    // The first service's colour capabilities ask for nothing here.
    value(8551, static_cast<LONG>(0x80000001u));
    value(8505, 1);
    EXPECT_EQ(out(""), end());
    // Full colour (the top bit of CapRecColor) and two colours each get their reset.
    value(8553, static_cast<LONG>(0x80000001u));
    value(8515, 1);
    EXPECT_EQ(out(""), f("[36 %d][41 0][40 0][26 0]"));
    value(8553, 0);
    value(8515, 0);
    // A sideways slip job resets with the font command too (the builder has no rotated font), and
    // neither alignment nor margin.
    value(stid::SlipRotateFont, 1, 1);
    EXPECT_EQ(out("x", -2, 1, 257), f("x[36 %d]"));
}

TEST_F(TextIdsTest, StruckLines)
{
    value(8002, 932, kDeviceLevel);   // single-byte text in a code page the glyphs are not in
    value(pid::TableChoice, 21, kDeviceLevel);
    struct Row {
        const char* what;
        std::function<void(TextIdsTest&)> station;
        std::string data;
        std::string bytes;
    };
    const Row rows[] = {
        {"positioned: the glyphs in their table, then back to the text's",
         [](TextIdsTest&) {}, "\x1b|stCabc\n",
         "abc" + at(0) + "[85 437]\xc4\xc4\xc4[85 932][29]" + end()},
        {"a carriage return and double height: single height for the glyphs, the second glyph",
         [](TextIdsTest& t) { t.value(stid::Head, 1); }, "\x1b|stC\x1b|2vCab\n",
         f("[38 %1$d 0 0 2 1]ab[38 %1$d 0 0 1 1]\r[38 %1$d 0 0 1 1][85 850]\xee\xee[85 932][38 %1$d 0 0 2 1]"
           "[29][36 %1$d][38 %1$d 0 0 1 1][26 0]")},
        {"a run wrapping mid-way: the glyphs before the first character of the wrapped part",
         [](TextIdsTest& t) { t.value(stid::LineWidthMax, 36); }, "\x1b|stCabcde\n",
         "abc" + at(0) + "[85 437]\xc4\xc4\xc4[85 932]de" + at(0) + "[85 437]\xc4\xc4[85 932][29]" + end()},
        {"a table chosen in data sent unchanged, followed by text",
         [](TextIdsTest&) {}, "\x1b|stC\x1b|4eoU\x1bt\x15Xab\n",
         "\x1bt\x15Xab" + at(0) + "[85 437]\xc4\xc4[85 121][29]" + end()},
        {"a table chosen by the last bytes of the data sent unchanged",
         [](TextIdsTest&) {}, "\x1b|stC\x1b|3eoU\x1bt\x15" "ab\n",
         "\x1bt\x15" "ab" + at(0) + "[85 437]\xc4\xc4[85 121][29]" + end()},
        {"ESC|N while striking: the glyph line is reset with the text",
         [](TextIdsTest&) {}, "\x1b|bC\x1b|stCab\x1b|Ncd\n",
         f("[35 %1$d 1 0 1 1]ab[36 %1$d][35 %1$d 0 0 1 1][26 0]cd") + at(0) +
             f("[35 %1$d 1 0 1 1][85 437]\xc4\xc4[36 %1$d][35 %1$d 0 0 1 1][26 0]  [85 932][29]") + end()},
        // The glyph line's copy of the reset does not take the alignment reset from the text: the
        // text after ESC|N prints at the left.
        {"ESC|N after a centred struck word",
         [](TextIdsTest&) {}, "\x1b|cA\x1b|stCab\x1b|Ncd\n",
         f("[30][25 -2]ab[36 %1$d][30][25][26 0]cd") + at(0) +
             f("[30][25 -2][85 437]\xc4\xc4[36 %1$d][30][25][26 0]  [85 932][29]") + end()},
        {"the device has chosen no table: 874",
         [](TextIdsTest& t) { t.value(pid::TableChoice, -1, kDeviceLevel); },
         "\x1b|stC\x1b|3eoU\x1bt\x15" "ab\n",
         "\x1bt\x15" "ab" + at(0) + "[85 437]\xc4\xc4[85 874][29]" + end()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        value(stid::Head, 0);
        value(stid::LineWidthMax, 512);
        value(pid::TableChoice, 21, kDeviceLevel);
        row.station(*this);
        EXPECT_EQ(show(b(out(row.data))), show(b(row.bytes)));
    }
}

TEST_F(TextIdsTest, JustificationsOfOneLine)
{
    value(stid::Head, 3, 0);
    value(stid::Head, 3, 1);
    // The receipt places the two segments itself: the first where it stands, the second at the line
    // width less its five characters.
    EXPECT_EQ(out("Total\x1b|rA12.00"), "Total[27 0 0 1 452]12.00" + end());
    // The slip takes the plain path: the printer's right alignment, reset at the end.
    EXPECT_EQ(out("Total\x1b|rA12.00", -2, 1), f("Total[30][25 -3]12.00[36 %d][30][25][26 0]"));
    value(stid::FunctionFlags, 0x1, 1);
    EXPECT_EQ(out("Total\x1b|rA12.00", -2, 1), "Total12.00" + end());
    EXPECT_EQ(m_text->ValidatePrintData(1, b("\x1b|rA"), 0), OPOS_E_FAILURE);
}

TEST_F(TextIdsTest, ThaiPasses)
{
    value(8002, 874, kDeviceLevel);
    value(stid::ThaiBase, 10);
    value(8018, 30);
    value(8017, 24);
    value(stid::LfMax, 255);
    value(stid::ThaiFeed, 6);
    value(8020, 36);   // three cells
    // Lines of Thai get the Thai spacing alone (30 + 10 - 24); code-page-874 characters table 121
    // lacks print as blanks.
    EXPECT_EQ(show(b(out("\x80\xa1\xfb\n"))), show(b("[33 16 1] \xa1\xfb[29]" + end())));
    EXPECT_EQ(show(b(out("\x85\xa0\xda\n"))), show(b("[33 16 1]  \xda[29]" + end())));
    // A lone mark at the start is a cell; a base with its vowel and tone mark is one more.
    EXPECT_EQ(show(b(out("\xe8\xa1\xd4\xe8\n"))), show(b("[33 16 1]\xe8\xa1\xd4\xe8[29]" + end())));
    EXPECT_EQ(m_text->GetStatistics().Characters, 2);
    // ASCII lines get the pass feed and the spacing less it; the wrapped line's own line feed first.
    EXPECT_EQ(show(b(out("abcde\n"))), show(b("[31 6 1][33 10 1]abc[29][31 6 1][33 10 1]de[29]" + end())));
    // Double height: twice the feed, the gap twice the two gaps, at most 255.
    value(stid::ThaiGapA, 3);
    value(stid::ThaiGapB, 4);
    EXPECT_EQ(show(b(out("\x1b|2vCab\n"))),
              show(b(f("[31 12 1][33 14 1][38 %1$d 0 0 2 1]ab[29][36 %1$d][38 %1$d 0 0 1 1][26 0]"))));
    value(stid::ThaiGapA, 100);
    value(stid::ThaiGapB, 40);
    EXPECT_EQ(out("\x1b|2vCab\n").substr(0, 19), "[31 12 1][33 255 1]");
    // One pass: converted, no pass commands.
    value(pid::OnePassThai, 1, kDeviceLevel);
    EXPECT_EQ(show(b(out("\xa1\x80\n"))), show(b("\xa1 [29]" + end())));
    // Neither way: the bytes pass through as one character each.
    value(pid::OnePassThai, 0, kDeviceLevel);
    value(pid::OrdinaryThai, 1, kDeviceLevel);
    EXPECT_EQ(show(b(out("\xa1\x80\xd4\n"))), show(b("\xa1\x80\xd4[29]" + end())));
    EXPECT_EQ(m_text->GetStatistics().Characters, 3);
}

}   // namespace

}   // namespace printerkit::testing
