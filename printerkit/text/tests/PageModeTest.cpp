// The page-mode part over the text fixture's store and the real command builder: the page's
// start, printing and clears, the fit of bitmaps and barcodes, the positions, and the layout of
// PrintNormal text on the page. Expected bytes are built from command ids with the same builder.
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

namespace printerkit::testing {
namespace {

using namespace plat::opos;

// The width is chosen for round sums: 240 dots hold 20 characters of 12 dots, which the wrapping
// rows rely on.
constexpr LONG kX = 0, kY = 0, kWidth = 240, kHeight = 400;   // print area, dots
constexpr LONG kAscent = 20, kCellHeight = 24, kSpacing = 30;

// Runs a CPtrPageMode on the store, text part and command builder of TextTest. Expected bytes come
// from c, which builds a command by id, and b, which takes literal bytes; the helpers below
// assemble the recurring stretches of a page from them.
class PageModeTest : public TextTest {
protected:
    void SetUp() override
    {
        // The base has to go first, since the store values and m_text used below come from it.
        TextTest::SetUp();
        area(kX, kY, kWidth, kHeight);
        value(stid::PageAreaX, 512);   // page area
        value(stid::PageAreaY, 800);
        value(stid::PageMax, 1000);   // page length: FF prints the page
        // The tests below use 8048 as the print direction, 8047 as the horizontal and 8050 as the
        // vertical position.
        value(8048, 1);
        value(8047, 0);
        value(8050, 0);
        value(stid::BaseLine, kAscent);
        value(stid::FontCellHeight, kCellHeight);
        value(stid::FontDualCellHeight, kCellHeight);
        value(8010, kSpacing);
        // Both values enter the Thai line spacing, which adds 8018 to the Thai cell height and
        // subtracts 8017.
        value(8018, kSpacing);
        value(8017, kCellHeight);
        value(stid::LfMin, 0);
        value(stid::HriFont, 0);
        value(stid::FontIndex, 0);
        value(stid::DefaultFontHeight, 16);
        // The page part is given the address of this pointer, so it must be set before the page is
        // used and must live as long as the page.
        m_textPtr = m_text.get();
        m_page = std::make_unique<CPtrPageMode>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    }
    void TearDown() override
    {
        // The page goes first because it holds addresses of the fixture's members.
        m_page.reset();
        TextTest::TearDown();
    }
    void area(LONG x, LONG y, LONG w, LONG h)
    {
        value(stid::PrintAreaX, x);
        value(stid::PrintAreaY, y);
        value(stid::PrintAreaWidth, w);
        value(stid::PrintAreaHeight, h);
    }
    // What entering page mode writes: the area, then command 47 with 2, where the first text uses
    // 1, and a space.
    CStringEx pageStart() { return c(44, 0, kX, kY, kWidth, kHeight) + c(47, 0, 2) + b(" "); }
    // The state commands of the first PrintNormal of a page.
    CStringEx firstState(LONG vertical = 0, LONG characterSet = 437)
    {
        // The last command places the first baseline: ascent plus vertical position less 1, at
        // most the area height. That is 19 for position 0 and 69 for position 50.
        return c(104, 0, 0) + c(95, 0, 0) + c(102, 0, characterSet) + c(35, 0, 0) +
            c(44, 0, kX, kY, kWidth, kHeight) + c(47, 0, 1) +
            c(46, 0, std::min(kHeight, kAscent + vertical - 1));
    }
    // What the normal escape closing every PrintNormal leaves.
    CStringEx normalEnd(PtrTextAttributes attr = {})
    {
        // The bytes may depend on the attributes in force, so a test that changes the character
        // size has to pass the attributes it ended with.
        CStringEx out;
        PTR_DATA_INFO info = job();
        m_text->SetNormalPage(out, info, attr);
        return out;
    }
    CStringEx feed(LONG dots) { return c(30, 0, dots, 1); }
    // The page after the start, for one PrintNormal of the data.
    CStringEx printed(const std::string& data)
    {
        // Entering a page that is already open adds nothing, so a test that expects the first
        // state commands again must drop the old page beforehand.
        m_page->PageModePrint(1);
        const size_t start = m_page->PageBuffer().size();
        EXPECT_EQ(m_page->AddPrintData(b(data)), OPOS_SUCCESS);
        // Cuts off the page start, leaving what AddPrintData appended.
        return m_page->PageBuffer().Mid(static_cast<int>(start));
    }

    CPtrText* m_textPtr = nullptr;
    std::unique_ptr<CPtrPageMode> m_page;
};

// The second entry succeeds but must not write the page start again, or the buffer would hold it
// twice.
TEST_F(PageModeTest, EnteringTwiceStartsOnePage)
{
    EXPECT_EQ(m_page->PageModePrint(1), OPOS_SUCCESS);
    EXPECT_EQ(m_page->PageModePrint(1), OPOS_SUCCESS);
    EXPECT_EQ(m_page->IsPageMode(), 1);
    EXPECT_EQ(show(m_page->PageBuffer()), show(pageStart()));
    EXPECT_EQ(m_page->GetPageBottom(), kY + kHeight);
}

// Follows a page through two prints and both ways of dropping it. Modes 3 and 4 both leave page
// mode with an empty buffer.
TEST_F(PageModeTest, PrintingKeepsEmptiesOrDropsThePage)
{
    m_page->PageModePrint(1);
    m_page->AddPrintData(b("AB"));
    CStringEx first, second;
    m_page->PrintPage(first);
    m_page->PageModePrint(2);
    m_page->PrintPage(second);
    m_page->PageModePrint(2);
    // Built from the buffer after both prints, so the comparison also shows that printing and mode
    // 2 left the page unchanged.
    const CStringEx expected = c(43, 0, 0) + m_page->PageBuffer() + c(42, 0);
    EXPECT_EQ(show(first), show(expected));
    EXPECT_EQ(show(second), show(first)) << "2 keeps the page for another print";
    EXPECT_EQ(m_page->PageModePrint(3), OPOS_SUCCESS);
    EXPECT_EQ(m_page->IsPageMode(), 0);
    EXPECT_TRUE(m_page->PageBuffer().empty());

    m_page->PageModePrint(1);
    m_page->AddPrintData(b("AB"));
    EXPECT_EQ(m_page->PageModePrint(4), OPOS_SUCCESS);
    EXPECT_EQ(m_page->IsPageMode(), 0);
    EXPECT_TRUE(m_page->PageBuffer().empty());
}

// With no extent there is no page start, and added text is accepted but produces no output.
TEST_F(PageModeTest, AnEmptyAreaAndPagePrintNothing)
{
    area(0, 0, 0, 0);
    m_page->PageModePrint(1);
    EXPECT_TRUE(m_page->PageBuffer().empty());
    EXPECT_EQ(m_page->AddPrintData(b("AB")), OPOS_SUCCESS);
    // The output starts with a byte in it to prove that PrintPage empties it rather than leaving
    // it alone.
    CStringEx out = b("x");
    m_page->PrintPage(out);
    EXPECT_TRUE(out.empty());
}

// Text, bitmap and barcode are each refused before a page is entered, and nothing reaches the
// buffer.
TEST_F(PageModeTest, OutsidePageModeNothingIsAdded)
{
    EXPECT_EQ(m_page->AddPrintData(b("AB")), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_page->AddBitmap(b("img"), 8, 8, -1), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_page->AddBarcode(b("bar"), 8, 8, -1, 0), OPOS_E_ILLEGAL);
    EXPECT_TRUE(m_page->PageBuffer().empty());
}

TEST_F(PageModeTest, AWholePageClearRestartsASmallerOneErases)
{
    // The area equals the page area of 512 by 800 set by the fixture, which makes the clear begin
    // the buffer anew and drop the text.
    area(0, 0, 512, 800);
    m_page->PageModePrint(1);
    m_page->AddPrintData(b("AB"));
    m_page->ClearPrintArea();
    EXPECT_EQ(show(m_page->PageBuffer()), show(c(44, 0, 0, 0, 512, 800) + c(47, 0, 2) + b(" ")));

    // A smaller area keeps what is in the buffer and appends its own coordinates and the erase
    // command, so the rest of the page survives.
    area(10, 20, 100, 50);
    const CStringEx before = m_page->PageBuffer();
    m_page->ClearPrintArea();
    EXPECT_EQ(show(m_page->PageBuffer()), show(before + c(44, 0, 10, 20, 100, 50) + c(48, 0)));
}

// Tests both sides of each limit, one dot apart. With vertical position 40 a height of 360 fits
// the 400 dots and 361 does not; with horizontal position 16 a width of 224 fits the 240 dots and
// 225 does not. Text below a barcode takes 18 dots more, so its bar height may be 342 at most.
TEST_F(PageModeTest, ObjectsFitTheArea)
{
    value(8050, 40);
    value(8047, 16);
    struct Row {
        int n;
        LONG direction, width, height, alignment, textBelow;
        LONG result;
        const char* source;
    };
    // H = area height (directions 1, 3) or width (2, 4); W the other extent.
    const Row rows[] = {
        {0, 1, 8, kHeight - 40, -1, 0, OPOS_SUCCESS, "height H - vertical position fits"},
        {1, 1, 8, kHeight - 40 + 1, -1, 0, OPOS_EPTR_TOOBIG, "one dot more does not"},
        {2, 1, kWidth - 16, 8, -1, 0, OPOS_SUCCESS, "left: horizontal position + width = W"},
        {3, 1, kWidth - 15, 8, -1, 0, OPOS_EPTR_TOOBIG, "left: one dot beyond W"},
        {4, 1, kWidth, 8, -2, 0, OPOS_SUCCESS, "centre: the whole width"},
        {5, 1, kWidth + 1, 8, -3, 0, OPOS_EPTR_TOOBIG, "right: wider than W"},
        {6, 1, kWidth - 100, 8, 100, 0, OPOS_SUCCESS, "a position in dots (MapMode dots) plus the width"},
        {7, 1, kWidth - 99, 8, 100, 0, OPOS_EPTR_TOOBIG, "a position one dot too far"},
        {8, 1, 8, kHeight - 40 - 18, -1, 1, OPOS_SUCCESS, "barcode text adds its cell height + 2"},
        {9, 1, 8, kHeight - 40 - 17, -1, 1, OPOS_EPTR_TOOBIG, "barcode text one dot more"},
        {10, 2, kHeight - 16, 8, -1, 0, OPOS_SUCCESS, "direction 2: W is the area's height"},
        {11, 2, 8, kWidth - 40 + 1, -1, 0, OPOS_EPTR_TOOBIG, "direction 2: H is the area's width"},
    };
    for (const Row& r : rows) {
        // The direction is set before the page is entered anew. Mode 4 drops the page of the
        // previous row, so that an object placed there cannot affect this one.
        value(8048, r.direction);
        m_page->PageModePrint(4);
        m_page->PageModePrint(1);
        const LONG rc = r.textBelow ? m_page->AddBarcode(b("bar"), r.width, r.height, r.alignment, 1)
                                    : m_page->AddBitmap(b("img"), r.width, r.height, r.alignment);
        EXPECT_EQ(rc, r.result) << "row " << r.n << ": " << r.source;
    }
}

// With a width of 40 in 240 dots, centre gives 100 and right 199. With PageAreaIndex 1 the results
// are 110 and 219, the latter being 439 halved and rounded down. An object wider than the area
// starts at 0 on the right instead of at a negative place.
TEST_F(PageModeTest, HorizontalPositions)
{
    value(8047, 16);
    struct Row {
        int n;
        LONG fsl, width, alignment;
        CStringEx expected;
        const char* source;
    };
    const Row rows[] = {
        {0, 0, 40, -2, c(45, 0, (kWidth - 40) / 2), "centre: (W - a) / 2"},
        {1, 0, 40, -3, c(45, 0, kWidth - 40 - 1), "right: W - a - 1"},
        {2, 0, 300, -3, c(45, 0, 0), "right: never negative"},
        {3, 0, 40, -1, c(45, 0, 16), "left: the horizontal position"},
        {4, 0, 40, -4, CStringEx{}, "another negative value: nothing"},
        {5, 1, 40, -2, c(45, 0, (2 * kWidth - 40) / 4), "FS L centre: (2W - a) / 4"},
        {6, 1, 40, -3, c(45, 0, (2 * kWidth - 40 - 1) / 2), "FS L right: halved"},
    };
    for (const Row& r : rows) {
        value(stid::PageAreaIndex, r.fsl);
        EXPECT_EQ(show(m_page->BuildHorizontalPosition(r.width, r.alignment)), show(r.expected))
            << "row " << r.n << ": " << r.source;
    }
}

// The barcode gets the same first state as text, then position 100, its bytes and one line feed,
// but no closing normal escape.
TEST_F(PageModeTest, ABarcodeIsPlacedAndCounted)
{
    m_page->PageModePrint(1);
    EXPECT_EQ(m_page->AddBarcode(b("bar"), 40, 30, -2, 0), OPOS_SUCCESS);
    EXPECT_EQ(show(m_page->PageBuffer()),
              show(pageStart() + firstState() + c(45, 0, (kWidth - 40) / 2) + b("bar") + feed(kSpacing)));
    EXPECT_EQ(m_page->GetBarcodeCount(), 1);
}

// The horizontal position is sent before AB but not before CD, which follows the line feed
// directly.
TEST_F(PageModeTest, OnlyTheFirstLeftLineIsPositioned)
{
    value(8047, 16);
    EXPECT_EQ(show(printed("AB\nCD")),
              show(firstState() + c(45, 0, 16) + b("AB") + feed(kSpacing) + b("CD") + feed(kSpacing) +
                   normalEnd()));
}

// The second text begins at baseline 20 + 50 - 1 = 69 again, not below the first one.
TEST_F(PageModeTest, TwoPrintNormalsStartAtOnePlace)
{
    value(8047, 16);
    value(8050, 50);
    const CStringEx first = printed("AB");
    const size_t start = m_page->PageBuffer().size();
    m_page->AddPrintData(b("AB"));
    const CStringEx second = m_page->PageBuffer().Mid(static_cast<int>(start));
    // The commands for character set, area and the like are absent here because the first text
    // sent them; the two position commands are present again.
    const CStringEx body = c(46, 0, kAscent + 50 - 1) + c(45, 0, 16) + b("AB") + feed(kSpacing) + normalEnd();
    EXPECT_EQ(show(first), show(firstState(50) + c(45, 0, 16) + b("AB") + feed(kSpacing) + normalEnd()));
    EXPECT_EQ(show(second), show(body)) << "the state already sent is not repeated; the place is";
}

// Checks how far the paper position moves at each kind of line end, and that a line without
// content gets no horizontal position.
TEST_F(PageModeTest, LineEnds)
{
    struct Row {
        int n;
        LONG crValue;
        std::string data;
        CStringEx body;
        const char* source;
    };
    const Row rows[] = {
        {0, 0, "AB\r", c(45, 0, 0) + b("AB") + feed(0), "CR without 0x40005: no feed"},
        {1, 1, "AB\r", c(45, 0, 0) + b("AB") + feed(kSpacing), "CR with 0x40005: the line spacing"},
        {2, 0, "\x1b|0lF", feed(0), "feed 0 lines on an empty line: 0 dots"},
        {3, 1, "AB\x1b|0lF", c(45, 0, 0) + b("AB") + feed(kCellHeight),
         "feed 0 lines after content: the line height"},
        {4, 0, "AB\x1b|2lF", c(45, 0, 0) + b("AB") + feed(2 * kSpacing), "feed 2 lines"},
        // 240 dots hold 20 characters of 12 dots; the tab stops lie at 96, 192, 288.
        {5, 0, "ABCDEFGHIJKLMNOPQ\tZ",
         c(45, 0, 0) + b("ABCDEFGHIJKLMNOPQ") + feed(kSpacing) + b("Z") + feed(kSpacing),
         "a tab whose stop lies beyond the width ends the line"},
        {6, 0, "ABCDEFGHIJKLMNOPQRSTUV",
         c(45, 0, 0) + b("ABCDEFGHIJKLMNOPQRST") + feed(kSpacing) + b("UV") + feed(kSpacing),
         "characters beyond the width wrap"},
    };
    for (const Row& r : rows) {
        value(stid::LfMin, r.crValue);
        // Drops the page of the previous row, so that the first state commands are expected in
        // each row.
        m_page->PageModePrint(4);
        EXPECT_EQ(show(printed(r.data)), show(firstState() + r.body + normalEnd()))
            << "row " << r.n << ": " << r.source;
    }
}

// A cell of 30 dots with ascent 20 has a descent of 10. At double height the line is lowered by 20
// dots before its text, and the closing feed becomes 30 + 10 = 40.
TEST_F(PageModeTest, ATallCharacterGetsAPreFeed)
{
    value(stid::FontCellHeight, 30);   // taller than the ascent of 20
    const CStringEx page = printed("\x1b|2vCA");
    CStringEx size;
    PTR_DATA_INFO info = job();
    PtrTextAttributes attr;
    // Run on the text part directly to get the expected size bytes; it also fills attr, which the
    // closing normal escape needs.
    m_text->SetCharacterScale(size, info, attr, 1, 2);
    // The pre-feed is the ascent; the closing feed grows by the descent (30 - 20).
    EXPECT_EQ(show(page),
              show(firstState() + feed(kAscent) + c(45, 0, 0) + size + b("A") + feed(kSpacing + 10) +
                   normalEnd(attr)));
}

// A clipped line leaves no trace, not even its feed, so after B the normal escape follows at once.
TEST_F(PageModeTest, LinesBelowTheAreaAreClipped)
{
    area(kX, kY, kWidth, 60);
    const CStringEx page = printed("A\nB\nC\nD");
    // Spelled out because firstState assumes an area height of 400, while this one has 60.
    const CStringEx expected = c(104, 0, 0) + c(95, 0, 0) + c(102, 0, 437) + c(35, 0, 0) +
        c(44, 0, kX, kY, kWidth, 60) + c(47, 0, 1) + c(46, 0, kAscent - 1) + c(45, 0, 0) + b("A") +
        feed(kSpacing) + b("B") + feed(kSpacing) + normalEnd();
    EXPECT_EQ(show(page), show(expected)) << "baselines 20 and 50 fit 60 dots; 80 and every later one do not";
}

// Code page 874 text: with the Thai adjustment active (one-pass Thai off) the lines take the Thai
// cell height, ascent and line spacing, and an ESC J lifts the baseline for the upper marks; in the
// multilingual font mode the same cells take the ordinary cell and line spacing. Both go through
// table 121 and count a base character with its marks as one cell.
TEST_F(PageModeTest, ThaiAndMultilingualLines)
{
    constexpr LONG kThaiAscent = 28, kThaiHeight = 36;
    // Thai line spacing: 8018 + 0x4041F - 8017 = 30 + 36 - 24, below the 0x40006 limit.
    constexpr LONG kThaiSpacing = 42;
    // The upper extra 0x4041E less the ascent 0x40029.
    constexpr LONG kLift = kThaiAscent - kAscent;
    value(8002, 874, kDeviceLevel);
    value(pid::OrdinaryThai, 0, kDeviceLevel);
    value(stid::ThaiAscent, kThaiAscent);
    value(stid::ThaiBase, kThaiHeight);
    value(stid::LfMax, 255);
    // Two bytes in one cell, so 20 of them are 40 bytes but 240 dots; counting bytes would wrap
    // after 10.
    const std::string cell = "\xA1\xE8";   // a consonant with a tone mark above: one cell
    std::string twentyCells, twentyOne;
    for (int i = 0; i < 20; ++i) twentyCells += cell;
    twentyOne = twentyCells + cell;
    CStringEx size;
    PTR_DATA_INFO info = job();
    PtrTextAttributes tall;
    // Must run before the table is built, because the row at double height copies both the size
    // bytes and the attributes filled in here.
    m_text->SetCharacterScale(size, info, tall, 1, 2);
    struct Row {
        int n;
        LONG multilingual;
        std::string data;
        CStringEx body;
        PtrTextAttributes attr;
        const char* source;
    };
    const Row rows[] = {
        {0,
         0,
         cell + "B",
         feed(kLift) + c(45, 0, 0) + b(cell + "B") + feed(kThaiSpacing - kLift),
         {},
         "Thai: the lift after the pre-feed, taken off the closing feed"},
        {1, 0, "\x1b|2vC\xA1",
         feed(kThaiAscent) + feed(2 * kThaiAscent - kThaiAscent - kAscent) + c(45, 0, 0) + size + b("\xA1") +
             feed(kThaiSpacing + (kThaiHeight - kThaiAscent) - (2 * kThaiAscent - kThaiAscent - kAscent)),
         tall, "Thai at vertical scale 2: the upper extra doubles, the descent term stays"},
        {2,
         0,
         twentyOne,
         feed(kLift) + c(45, 0, 0) + b(twentyCells) + feed(kThaiSpacing - kLift) + feed(kLift) + b(cell) +
             feed(kThaiSpacing - kLift),
         {},
         "Thai: 20 cells of 12 dots fill 240, the 21st wraps and lifts again"},
        {3,
         0,
         "\x80",
         feed(kLift) + c(45, 0, 0) + b(" ") + feed(kThaiSpacing - kLift),
         {},
         "table 121 lacks 874's euro sign: a space"},
        {4,
         1,
         cell + "\x80",
         c(45, 0, 0) + b(cell + " ") + feed(kSpacing),
         {},
         "multilingual: table 121, the ordinary line spacing, no lift"},
        {5,
         1,
         twentyOne,
         c(45, 0, 0) + b(twentyCells) + feed(kSpacing) + b(cell) + feed(kSpacing),
         {},
         "multilingual: a cell with its mark is one character wide"},
    };
    for (const Row& r : rows) {
        // One switch chooses the mode for the row: 0 keeps the Thai adjustment, 1 selects the
        // multilingual lines with ordinary spacing.
        value(pid::OnePassThai, r.multilingual, kDeviceLevel);
        m_page->PageModePrint(4);
        // The first state names character set 874 here instead of the default 437.
        EXPECT_EQ(show(printed(r.data)), show(firstState(0, 874) + r.body + normalEnd(r.attr)))
            << "row " << r.n << ": " << r.source;
    }
}

}   // namespace
}   // namespace printerkit::testing
