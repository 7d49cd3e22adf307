// The composition of print data into command bytes: handlers, logos, the journal copy,
// validation and statistics. Expected bytes are built from command ids with the real builder.
#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

using namespace printerkit;
using namespace printerkit::testing;
using namespace plat::opos;

namespace {

class ComposeTest : public TextTest {
public:
    CStringEx bold(LONG on) { return c(34, 0, 0, on, 0, 1, 1); }
};

TEST_F(ComposeTest, LineFeedFirstLeavesOnlyTheFreshFlag)
{
    PTR_DATA_INFO info = job();
    info.Control = 0x10000000 | 0x4;
    EXPECT_EQ(m_text->MakePrintData(b("\n"), info), c(28) + normalEnd());
    EXPECT_EQ(info.Control, 0x2);
    EXPECT_EQ(m_text->GetStatistics().LineFeeds, 1);
    info = job();
    EXPECT_EQ(m_text->MakePrintData(b("\nab"), info), c(28) + b("ab") + normalEnd());
    EXPECT_EQ(info.Control, 0);
}

TEST_F(ComposeTest, HandlersAgainstTheirCommands)
{
    struct Row {
        const char* data;
        std::function<CStringEx(ComposeTest&)> expected;
        LONG validate;
        const char* why;
    };
    const Row rows[] = {
        /* 0*/ {"\x1b|P", [](ComposeTest& t) { return t.c(92, 0, 100) + t.normalEnd(); }, 106,
                "ESC|P cuts at 100 with 106"},
        /* 1*/ {"\x1b|100P", [](ComposeTest& t) { return t.c(92, 0, 100) + t.normalEnd(); }, 0, "a full cut"},
        /* 2*/
        {"\x1b|50P", [](ComposeTest& t) { return t.c(92, 0, 50) + t.normalEnd(); }, 106,
         "a percentage the printer has no cut for: cut, 106"},
        /* 3*/
        {"\x1b|999lF",
         [](ComposeTest& t) { return b("\x1b\x64\xff\x1b\x64\xff\x1b\x64\xff\x1b\x64\xea") + t.normalEnd(); },
         0, "999 lines in runs of at most 255"},
        /* 4*/
        {"\x1b|10000lF", [](ComposeTest& t) { return t.c(27, 0, 9999) + t.normalEnd(); }, 106,
         "10000 lines: 9999 with 106"},
        /* 5*/
        {"a\x1b|bCb\x1b|!bC",
         [](ComposeTest& t) { return b("a") + t.bold(1) + b("b") + t.bold(0) + t.normalEnd(); }, 0,
         "bold on and off"},
        /* 6*/
        {"\x1b|2C",
         [](ComposeTest& t) {
             return t.c(37, 0, 0, 0, 0, 1, 2) + t.c(35, 0, 0) + t.c(37, 0, 0, 0, 0, 1, 1) + t.c(25, 0, 0);
         },
         0, "double width, back to 1x1 at the end"},
        /* 7*/ {"\x1b|5C", [](ComposeTest& t) { return t.normalEnd(); }, 106, "size 5: nothing, 106"},
        /* 8*/
        {"\x1b|9hC",
         [](ComposeTest& t) {
             return t.c(37, 0, 0, 0, 0, 1, 8) + t.c(35, 0, 0) + t.c(37, 0, 0, 0, 0, 1, 1) + t.c(25, 0, 0);
         },
         106, "width above the station's 8: 8 with 106"},
        /* 9*/
        {"\x1b|3uC",
         [](ComposeTest& t) {
             return t.c(36, 0, 0, 0, 2, 1, 1) + t.c(35, 0, 0) + t.c(36, 0, 0, 0, 0, 1, 1) + t.c(25, 0, 0);
         },
         106, "underline above the maximum 2"},
        /*10*/
        {"\x1b|cAx",
         [](ComposeTest& t) {
             return t.c(29) + t.c(24, 0, -2) + b("x") + t.c(35, 0, 0) + t.c(24, 0, -1) + t.c(25, 0, 0);
         },
         0, "centre, back to left at the end"},
        /*11*/ {"a\tb", [](ComposeTest& t) { return b("a") + t.c(105) + b("b") + t.normalEnd(); }, 0, "tab"},
        /*12*/
        {"a\rb", [](ComposeTest& t) { return b("a") + t.c(27, 0, 0) + b("b") + t.normalEnd(); }, 0,
         "CR prints without feed"},
        /*13*/ {"\x1b|2dLab", [](ComposeTest& t) { return t.normalEnd(); }, 111, "data length: dropped, 111"},
        /*14*/
        {"\x1b|3Eabc", [](ComposeTest& t) { return b("abc") + t.normalEnd(); }, 0, "embedded data as it is"},
        /*15*/
        {"a\x01", [](ComposeTest& t) { return b("a\x01") + t.normalEnd(); }, 106,
         "a control byte is sent, 106"},
        /*16*/ {"\x1b|1fT", [](ComposeTest& t) { return t.normalEnd(); }, 111, "typeface: 111"},
        /*17*/
        {"\x1b|rvCx\x1b|!rvC",
         [](ComposeTest& t) { return t.c(38, 0, 1) + b("x") + t.c(38, 0, 0) + t.normalEnd(); }, 0,
         "reverse video"},
        /*18*/ {"\x1b|sL", [](ComposeTest& t) { return t.normalEnd(); }, 111, "no stamp on this receipt"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << r.why);
        EXPECT_EQ(show(print(r.data)), show(r.expected(*this)));
        EXPECT_EQ(m_text->ValidatePrintData(0, b(r.data), 0), r.validate);
    }
}

TEST_F(ComposeTest, WithoutDoubleSizesNothingIsEmitted)
{
    value(8507, 0);
    value(8508, 0);
    EXPECT_EQ(print("\x1b|3Cx"), b("x") + normalEnd());
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|3Cx\x1b|zz"), 0), OPOS_E_FAILURE);
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|1Cx"), 0), 0);
}

TEST_F(ComposeTest, MirroredAttributesRepeatInTheGlyphLine)
{
    const CStringEx glyphs = c(102, 0, 437) + b("\xc4\xc4") + bold(1) + b("\xc4\xc4");
    const CStringEx merged = c(34, 0, 0, 0, 0, 1, 1) + b(std::string("\x1b\x24\x00\x00", 4)) + glyphs;
    EXPECT_EQ(show(print("\x1b|2stCab\x1b|bCcd\x1b|!stC\n")),
              show(b("ab") + bold(1) + b("cd") + merged + c(28) + c(35, 0, 0) + bold(0) + c(25, 0, 0)));
}

TEST_F(ComposeTest, LogosGoInFrontOfTheRemainingData)
{
    LONG ext = 0;
    EXPECT_EQ(m_text->SetLogoData(1, b("TOP\x1b|bC\n"), &ext), 0);
    EXPECT_EQ(m_text->SetLogoData(2, b("BOT"), &ext), 0);
    EXPECT_EQ(show(print("\x1b|tLx\x1b|bL")),
              show(b("TOP") + bold(1) + c(28) + b("xBOT") + c(35, 0, 0) + bold(0) + c(25, 0, 0)));
    EXPECT_EQ(m_text->GetLogoData(1), b("TOP\x1b|bC\n"));
    // Every logo control prints the logo; the data after it follows.
    EXPECT_EQ(m_text->SetLogoData(1, b("T"), &ext), 0);
    EXPECT_EQ(show(print("\x1b|tL\x1b|tLa\x1b|tL")), show(b("TTaT") + normalEnd()));
    EXPECT_EQ(m_text->GetLogoData(3), CStringEx());
    EXPECT_EQ(m_text->SetLogoData(2, b("a\033|tL"), &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    EXPECT_EQ(m_text->GetLogoData(2), b("BOT"));
}

TEST_F(ComposeTest, TheJournalCopyLeavesOutWhatTheJournalCannotDo)
{
    PTR_DATA_INFO info = job(2);
    EXPECT_EQ(show(m_text->MakeJournalData(b("a\x1b|Pb\x1b|sLc\x1b|2fP\x1b|bCd"), info)),
              show(b("abc") + c(34, 2, 0, 1, 0, 1, 1) + b("d") + c(35, 2, 0) + c(34, 2, 0, 0, 0, 1, 1) +
                   c(25, 2, 0)));
    info = job(0);
    EXPECT_NE(m_text->MakePrintData(b("a\x1b|Pb"), info).FindString("b"), -1);
}

TEST_F(ComposeTest, TwoStationJobsIgnoreAlignment)
{
    PTR_DATA_INFO info = job(0, 2);
    EXPECT_EQ(m_text->MakePrintData(b("\x1b|cAx"), info), b("x") + normalEnd());
}

TEST_F(ComposeTest, StatisticsOfAJob)
{
    print("ab\x82\n\x1b|2lF\x1b|P");
    const PTR_STATS_INFO s = m_text->GetStatistics();
    EXPECT_EQ(s.Characters, 3);
    EXPECT_EQ(s.LineFeeds, 3);
    EXPECT_EQ(s.Lines, 1);   // a job without images counts one printed line
    EXPECT_EQ(s.Cuts, 1);
    EXPECT_EQ(s.Content, 1);
    EXPECT_EQ(m_text->GetStatistics().Lines, 1);   // counted once
    // A station without a dot height counts no lines for a feed and cut.
    value(stid::DefaultFont2Height, 0);
    value(stid::HeadToCutter, 120);
    print("\x1b|fP");
    EXPECT_EQ(m_text->GetStatistics().LineFeeds, 0);
    value(stid::DefaultFont2Height, 24);
    print("\x1b|fP");
    EXPECT_EQ(m_text->GetStatistics().LineFeeds, 5);
}

TEST_F(ComposeTest, ValuesKeptForAJobAreReadAgainByTheNextJob)
{
    EXPECT_EQ(show(print("ab\ncd\n")), show(b("ab") + c(28) + b("cd") + c(28) + normalEnd()));
    // The setting bit that refuses line feeds, set between two jobs, and for one station only.
    value(stid::Paper, 0x80, 1);
    EXPECT_EQ(show(print("ab\ncd\n", 1)), show(b("abcd") + normalEnd(1)));
    EXPECT_EQ(show(print("ab\ncd\n")), show(b("ab") + c(28) + b("cd") + c(28) + normalEnd()));
    value(stid::Paper, 0x80);
    EXPECT_EQ(show(print("ab\ncd\n")), show(b("abcd") + normalEnd()));
}

TEST_F(ComposeTest, EscapeBarcodesAndBitmapsWithoutBuilders)
{
    value(8516, 1);
    value(8517, 1);
    // No builder serves the symbology here: 106, nothing printed.
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|18Rs101h50w2a-2t0d12e"), 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(print("\x1b|18Rs101h50w2a-2t0d12e"), normalEnd());
    // No image registered under the number: nothing, 0.
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|1B"), 0), 0);
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|21B"), 0), OPOS_E_FAILURE);
    struct Row {
        const char* field;
        LONG number;
    };
    const Row rows[] = {{"12", 1}, {"-2", 1},        {"x2", 0},         {"-", 0},
                        {"", 0},   {"123456789", 1}, {"1234567890", 0}, {"1-2", 0}};
    for (const Row& r : rows) {
        const std::string f = r.field;
        EXPECT_EQ(m_text->IsBarcodeNumber(ByteSpan(reinterpret_cast<const BYTE*>(f.data()), f.size())),
                  r.number)
            << f;
    }
    PTR_BARCODE_ESCAPE_INFO bar;
    const std::string p = "s133h50w2a-2t0d12e";
    EXPECT_EQ(
        m_text->ParseBarcodeParameters(ByteSpan(reinterpret_cast<const BYTE*>(p.data()), p.size()), bar), 0);
    EXPECT_EQ(bar.Symbology, 509);
    EXPECT_EQ(bar.Alignment, -2);
    EXPECT_EQ(bar.Data, b("12"));
    const std::string bad = "sAh50w2a-2t0d12e";
    EXPECT_EQ(
        m_text->ParseBarcodeParameters(ByteSpan(reinterpret_cast<const BYTE*>(bad.data()), bad.size()), bar),
        OPOS_E_ILLEGAL);
}

}   // namespace
